#include <cstdio>
#include <vector>

#include "driver/run.h"

int main(int argc, char** argv) {
  // One large buffer for the whole report.
  static std::vector<char> out_buffer(1 << 16);
  std::setvbuf(stdout, out_buffer.data(), _IOFBF, out_buffer.size());
  vintra::run_state run;
  const int status = vintra::run_main(argc, argv, run);
  std::fflush(stdout);
  return status;
}
