/* Calls that form cycles: expr recurses through itself and through term and factor, and eval and
   show also call expr. */
int main(void)
{
    parse();
    eval();
    return 0;
}

void parse(void)
{
    next_token();
    expr();
}

void eval(void)
{
    expr();
    show();
}

int expr(void)
{
    term();
    if (more())
        expr();
    return 0;
}

int term(void)
{
    return factor();
}

int factor(void)
{
    if (next_token() == '(')
        return expr();
    return 1;
}

void show(void)
{
    printf("%d\n", expr());
}
