/* Defines part_var, then includes leaf.h with quotes from subdir. */
int part_var;
#include "leaf.h"
