A/* a comment /* with "quotes" */ int x; // trailing
char *s = "string with // slashes and /* opener";
char c = '\'';
char q = '"';
int y = 0x1F + 10L + 1.5e3f;
/*/ text */
int
spread(int a,
       int b)
{
    return a::b + ::g;
}

int proto(int a,
          int b);

int fp(int (*cb)(int), int v);
