/* Seed input where main calls cal twice and a function never defined. */
Àint cal(void)
{
    return 0;
}
int main(void)
{
    cal(); cal();
    nothing_defined();
}
@@@@
@@@@
* custom words
int
void
return
include
std*
zz
aa
