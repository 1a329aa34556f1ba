/*
 * Another global named count; net_flush adds NET_MAX to it and returns it.
 */
#include "net.h"

int count;

int net_flush(void)
{
  count = count + NET_MAX;
  return count;
}
