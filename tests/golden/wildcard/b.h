/* f_b returns zero, defined in a .h header instead of a .c file. */
int f_b(void)
{
    return 0;
}
