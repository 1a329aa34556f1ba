/* f_a returns zero, in a .c file with a lowercase name. */
int f_a(void)
{
    return 0;
}
