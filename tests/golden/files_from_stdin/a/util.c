/* a_util takes nothing and returns one. */
int a_util(void)
{
  return 1;
}
