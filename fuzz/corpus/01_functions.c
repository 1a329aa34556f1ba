/* Seed input: its first byte picks the run options; the rest is a.c, where main calls add and
   show, and add calls show. */
@#include <stdio.h>
#include "h.h"

int total;
static char *names[10] = { "a", "b" };

int add(int a, int b)
{
    int s;
    s = a + b + total;
    show(s);
    return s;
}

void show(int v)
{
    printf("%d\n", v);
}

int main(void)
{
    total = add(1, 2);
    show(total);
    return 0;
}
/* Separator line; the declarations below it are written as h.h. */
@@@@
struct point { int x, y; };
typedef struct point point_t;
extern int total;
int add(int a, int b);
void show(int v);
