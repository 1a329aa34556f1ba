@a(
b(
) x
#define c(
) y
d(
e(
), f;
g(h(i() k; m(n), p;
int after;
