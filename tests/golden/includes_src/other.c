/*
 * Includes outer.h with quotes and angle.h with brackets, then defines other_var.
 */
#include "outer.h"
#include <angle.h>
int other_var;
