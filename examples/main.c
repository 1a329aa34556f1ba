/* main.c: fill the store and print it. */
#include "stock.h"

static struct item apple = { "apple", 3, 0 };
static struct item pear = { "pear", 5, 0 };

int main(void)
{
  add_item(&store, &apple);
  add_item(&store, &pear);
  print_stock(&store);
  return store.first->next->count == 3 ? 0 : 1;
}
