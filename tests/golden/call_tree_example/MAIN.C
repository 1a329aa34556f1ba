int main(void)
{
    init();
    run(1);
    printf("done\n");
    return 0;
}

void init(void)
{
}

void run(int n)
{
    step(n);
    run(n - 1);
}
