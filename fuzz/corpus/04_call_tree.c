/* Seed input with recursion in the call graph: run calls itself, and step calls run. */
Bint main(void)
{
    run();
    init();
    printf("x");
}

void init(void)
{
}

void run(void)
{
    step();
    run();
}

void step(void)
{
    run();
}
