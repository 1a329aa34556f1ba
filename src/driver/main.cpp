#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/run.h"

int main(int argc, char** argv) {
  // One large buffer for the whole report.
  static std::vector<char> out_buffer(1 << 16);
  std::setvbuf(stdout, out_buffer.data(), _IOFBF, out_buffer.size());
  // The run's tables are left to the system at the end: freeing them block
  // by block first would only cost time. The run is static so that they
  // stay reachable, and _Exit skips its destructor. Everything the run
  // writes has been written, and its errors reported, when run_main returns.
  static vintra::run_state run;
  run.source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
  const int status = vintra::run_main(argc, argv, run);
  std::fflush(stdout);
  std::_Exit(status);
}
