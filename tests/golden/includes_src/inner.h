/* One global, inner_var, in the header that outer.h includes. */
int inner_var;
