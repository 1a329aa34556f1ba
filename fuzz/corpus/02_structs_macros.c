/* Seed input with a multi-line macro, a struct list walk and typedefs; the part after the
   separator is h.h. */
P#include <h.h>
#include "h.h"
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define LONG_MACRO(x) \
    do { (x)++; } \
    while (0)

struct node {
    struct node *next;
    int value;
};

typedef struct node node_t;
node_t *head;

int walk(node_t *p)
{
    int n = 0;
    while (p->next != 0) {
        n += p->value;
        (*p).value = MAX(n, 3);
        p = p->next;
    }
    return n;
}
/* From here on is h.h, which includes a.c and itself, a cycle of includes. */
@@@@
#include "a.c"
#include "h.h"
typedef unsigned long size_type;
size_type counter;
