"#include "h.h"
int main(void)
{
    helper();
}
@@@@
#include "h.h"
#include "a.c"
int helper(void)
{
    return main();
}
