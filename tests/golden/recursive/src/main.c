/* Global verbose; main calls net_send, disk_write and extra_help in that order. */
int verbose;

int main(void)
{
  net_send(1);
  disk_write(2);
  extra_help();
  return 0;
}
