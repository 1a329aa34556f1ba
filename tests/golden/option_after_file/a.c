/* Global count, set to one and returned by main. */
int count;

int main(void)
{
    count = 1;
    return count;
}
