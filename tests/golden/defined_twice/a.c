/* Global total, helper, a twice chosen by FAST, and main. */
int total;

int helper(int x)
{
  return x + 1;
}

#ifdef FAST
int twice(int x)
{
  return x << 1;
}
#else
int twice(int x)
{
  return x * 2;
}
#endif

int main(void)
{
  total = helper(twice(1));
  return total;
}
