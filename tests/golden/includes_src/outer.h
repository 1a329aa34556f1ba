/* Globals placed before and after a quoted include of inner.h. */
int outer_var;
#include "inner.h"
int outer_after;
