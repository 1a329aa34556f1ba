/* One global, deep_from_second, in the second directory's deep.h. */
int deep_from_second;
