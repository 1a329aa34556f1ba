/* main returns the sum of a_util and b_util. */
int main(void)
{
  return a_util() + b_util();
}
