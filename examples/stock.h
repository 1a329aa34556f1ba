/* stock.h: the shared types and globals of a tiny stock keeper. */
#define NAME_LEN 20

struct item
{
  char name[NAME_LEN];
  int count;
  struct item *next;
};

struct stock
{
  struct item *first;
  int total;
};

extern struct stock store;
extern int verbose;

int add_item(struct stock *s, struct item *it);
int count_items(struct item *it);
void print_stock(struct stock *s);
