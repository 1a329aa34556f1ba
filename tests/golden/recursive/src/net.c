/* net_send stores n in net_state and returns net_flush's result. */
int net_state;

int net_send(int n)
{
  net_state = n;
  return net_flush();
}
