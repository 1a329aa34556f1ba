// Whole runs of vintra in-process, in a directory of fixtures, for the
// driver's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/run.h"
#include "support/program_run.h"

namespace vintra {

using run_output = testing_util::program_output;

/// Runs vintra with the given arguments in dir, as a program installed
/// beside the shipped res_word.txt, with scan_threads threads (0 for the
/// default) and the given value of SOURCE_DATE_EPOCH (nullptr: not set).
inline run_output run_in(const std::string& dir, std::vector<const char*> args,
                         int threads = 0,
                         const char* source_date_epoch = nullptr) {
  const std::string program = std::string(VINTRA_PROGRAM_DIR) + "/vintra";
  args.insert(args.begin(), program.c_str());
  char cwd[4096];
  EXPECT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(::chdir(dir.c_str()), 0);
  run_state run;
  run.scan_threads = threads;
  run.source_date_epoch = source_date_epoch;
  run_output result = testing_util::run_program(run, args);
  EXPECT_EQ(::chdir(cwd), 0);
  return result;
}

}  // namespace vintra
