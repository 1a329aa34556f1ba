/* f_u returns zero, in a file whose name starts with an underscore. */
int f_u(void)
{
    return 0;
}
