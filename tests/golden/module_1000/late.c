/* late_main stores late_helper's result in late_var and returns it. */
int late_var;

int late_main(void)
{
    late_var = late_helper();
    return late_var;
}
