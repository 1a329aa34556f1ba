/* report.c: printing the store. */
#include <stdio.h>
#include "stock.h"

static void print_item(struct item *it, int width)
{
  printf("%-*s %5d\n", width, it->name, it->count);
}

void print_stock(struct stock *s)
{
  struct item *it;
  /* Names are left-justified to NAME_LEN columns, so the counts line up in one column. */
  int width = NAME_LEN;

  for (it = s->first; it != 0; it = it->next)
    print_item(it, width);
  /* The total line prints only while the global verbose is nonzero. */
  if (verbose)
    printf("%-*s %5d\n", width, "total", s->total);
}
