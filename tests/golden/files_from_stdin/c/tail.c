/* tail takes nothing, returns nothing, and has an empty body. */
void tail(void)
{
}
