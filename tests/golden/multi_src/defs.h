/* defs.h: shared declarations */
#define MAX_ITEMS 16
typedef struct node {
    int value;
    struct node *next;
} node_t;
extern int total;
/* lookup's declaration splits its parameter list across two lines. */
int lookup(char *key,
           int len);
int log_event(int code);
