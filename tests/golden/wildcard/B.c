/* f_B returns zero, in a .c file with an uppercase name. */
int f_B(void)
{
    return 0;
}
