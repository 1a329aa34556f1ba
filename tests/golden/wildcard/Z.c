/* f_Z returns zero, in a .c file with an uppercase name. */
int f_Z(void)
{
    return 0;
}
