/* A second helper, and a caller that comes first. */
int helper(int x);
int use_helper(void)
{
  return helper(2);
}
int helper(int y)
{
  return y - 1;
}
