/* next_token reads one character; more reports whether that character is not ';'. */
int next_token(void)
{
    return getchar();
}

int more(void)
{
    return next_token() != ';';
}
