// The whole program run in-process, as main runs it, with its standard
// output and standard error kept.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"

namespace vintra::testing_util {

struct program_output {
  int status;
  std::string out;
  std::string err;
};

/// Runs the program on run with the arguments, args[0] being the path it
/// was started by; run.out and run.err go to memory for the run.
program_output run_program(run_state& run,
                           const std::vector<const char*>& args);

}  // namespace vintra::testing_util
