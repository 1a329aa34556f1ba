/* extra_help assigns one to verbose, a global defined in src/main.c. */
void extra_help(void)
{
  verbose = 1;
}
