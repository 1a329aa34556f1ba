/*
 * A static helper that adds total; lookup fills a local struct node.
 */
#include "defs.h"

static int helper(int x)
{
    return x + total;
}

int lookup(char *key, int len)
{
    struct node local;
    local.value = len;
    local.next = 0;
    return helper(local.value) + key[0];
}
