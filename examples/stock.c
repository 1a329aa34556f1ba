/* stock.c: keeping items in the store. */
#include "stock.h"

struct stock store;
int verbose = 1;

/* The number of pieces from it to the end of the list. */
int count_items(struct item *it)
{
  if (it == 0)
    return 0;
  return it->count + count_items(it->next);
}

int add_item(struct stock *s, struct item *it)
{
  it->next = s->first;
  s->first = it;
  s->total = count_items(s->first);
  return s->total;
}
