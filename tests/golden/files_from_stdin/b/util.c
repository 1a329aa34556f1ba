/* b_util takes nothing and returns two. */
int b_util(void)
{
  return 2;
}
