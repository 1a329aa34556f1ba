/* f_dir returns zero, inside a directory whose name ends in .c. */
int f_dir(void)
{
    return 0;
}
