// Whole runs of vintra in-process, for the driver's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.h"

namespace vintra {

struct run_output {
  int status;
  std::string out;
  std::string err;
};

/// Runs vintra with the given arguments in dir, as a program installed
/// beside the shipped res_word.txt, with scan_threads threads (0 for the
/// default) and the given value of SOURCE_DATE_EPOCH (nullptr: not set).
inline run_output run_in(const std::string& dir, std::vector<const char*> args,
                         int threads = 0,
                         const char* source_date_epoch = nullptr) {
  const std::string program = std::string(VINTRA_PROGRAM_DIR) + "/vintra";
  args.insert(args.begin(), program.c_str());
  char* out = nullptr;
  std::size_t out_size = 0;
  char* err = nullptr;
  std::size_t err_size = 0;
  char cwd[4096];
  EXPECT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(::chdir(dir.c_str()), 0);
  run_output result;
  {
    run_state run;
    run.scan_threads = threads;
    run.source_date_epoch = source_date_epoch;
    run.out = ::open_memstream(&out, &out_size);
    run.err = ::open_memstream(&err, &err_size);
    result.status = run_main(static_cast<int>(args.size()), args.data(), run);
    std::fclose(run.out);
    std::fclose(run.err);
  }
  EXPECT_EQ(::chdir(cwd), 0);
  result.out.assign(out, out_size);
  result.err.assign(err, err_size);
  std::free(out);
  std::free(err);
  return result;
}

}  // namespace vintra
