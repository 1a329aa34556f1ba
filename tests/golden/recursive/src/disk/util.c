/*
 * Global count, and disk_write, which adds n to count and returns DISK_MAX.
 */
#include "disk.h"

int count;

int disk_write(int n)
{
  count = count + n;
  return DISK_MAX;
}
