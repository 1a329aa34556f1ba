/*
 * Runs the program in-process with its output and error sent to memory streams, then restores
 * stdout and stderr and returns the status and the captured text.
 */
#include "support/program_run.h"

#include <cstdio>
#include <cstdlib>

namespace vintra::testing_util {

program_output run_program(run_state& run,
                           const std::vector<const char*>& args) {
  char* out = nullptr;
  std::size_t out_size = 0;
  char* err = nullptr;
  std::size_t err_size = 0;
  run.out = ::open_memstream(&out, &out_size);
  run.err = ::open_memstream(&err, &err_size);
  program_output result;
  result.status = run_main(static_cast<int>(args.size()), args.data(), run);
  // Closing each stream settles its buffer pointer and size, and they are read only after that.
  std::fclose(run.out);
  std::fclose(run.err);
  run.out = stdout;
  run.err = stderr;
  result.out.assign(out, out_size);
  result.err.assign(err, err_size);
  std::free(out);
  std::free(err);
  return result;
}

}  // namespace vintra::testing_util
