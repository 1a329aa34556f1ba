/* The NET_MAX macro and a declaration of net_flush. */
#define NET_MAX 8
int net_flush(void);
