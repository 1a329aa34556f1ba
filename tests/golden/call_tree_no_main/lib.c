/* Defines alone, beta and alpha, which call helper2, main and ext_only. */
int alone(void)
{
    return 0;
}

int beta(int v)
{
    helper2(v);
    ext_only(v);
    return v;
}

int alpha(void)
{
    beta(1);
    main();
    return alone();
}

int ext_only(int v);
