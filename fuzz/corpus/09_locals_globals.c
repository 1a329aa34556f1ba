/* Seed input mixing two globals with a local, subscripts and member chains in one function. */
!int a = 1, b = 2;
int f(void)
{
    int i;
    for (i = 0; i < 10; i++)
        a = b[i] + s.v[3] + p->q->r;
    return a;
}
