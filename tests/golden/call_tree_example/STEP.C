void step(int n)
{
    if (n > 0)
        run(n);
}
