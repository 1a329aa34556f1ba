D}
int a; }
{ { { int b; } } }
int f(void) {
    return 1;
}
int g(void)
{
    int unterminated = "open string
