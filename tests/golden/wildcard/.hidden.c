/* f_hidden returns zero, in a file whose name starts with a dot. */
int f_hidden(void)
{
    return 0;
}
