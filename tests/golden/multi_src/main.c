/*
 * Includes a system header, an angle-bracket header and a quoted header, defines globals and
 * functions, and calls lookup, log_event, count and show.
 */
#include <stdio.h>
#include <cfg.h>
#include "defs.h"

int total;
node_t items[MAX_ITEMS];
/* A static forward declaration that comes before helper's use in main. */
static int helper(int x);

int main(int argc, char **argv)
{
    node_t *p = &items[0];
    int n = lookup(argv[1], argc);
    p->next = p;
    p->value = n + total;
    total = count(p, n);
    log_event(total);
    printf("%d\n", helper(total));
    return 0;
}

static int helper(int x)
{
    return x * 2;
}

int count(node_t *p, int depth)
{
    if (depth <= 0)
        return 0;
    return (*p).value + count(p->next, depth - 1);
}

void report(node_t *n) {
    show(n->value);
    total++;
}
