/* Seed input ending mid-declaration: int x has no semicolon. */
p#include <h.h>
int x
