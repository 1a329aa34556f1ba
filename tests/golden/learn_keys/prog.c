/* Global beta, function gamma, and a main that passes beta to gamma. */
int beta;
void gamma(int x) {
}
int main(void)
{
    gamma(beta);
    return 0;
}
