/* log_error passes text to report; compute logs negative input; main calls compute(21). */
void log_error(const char *text)
{
  report(text);
}

int compute(int x)
{
  if (x < 0)
    log_error("negative");
  return x * 2;
}

int main(void)
{
  return compute(21);
}
