// Whole runs made with a second thread reading and lexing files and headers
// ahead, and with every file opened by the scan itself, must write the same
// report and messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/run.h"
#include "support/program_run.h"

namespace vintra {
namespace {

using testing_util::program_output;
using testing_util::run_program;

// Runs vintra with the given arguments in dir, as a program installed
// beside the shipped res_word.txt; the date line is left out.
program_output run_in(const std::string& dir, std::vector<const char*> args,
                      int threads) {
  const std::string program = std::string(VINTRA_PROGRAM_DIR) + "/vintra";
  args.insert(args.begin(), program.c_str());
  char cwd[4096];
  EXPECT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(::chdir(dir.c_str()), 0);
  run_state run;
  run.scan_threads = threads;
  program_output result = run_program(run, args);
  EXPECT_EQ(::chdir(cwd), 0);
  const std::size_t date = result.out.find("Printed on:");
  if (date != std::string::npos)
    result.out.erase(date, result.out.find('\n', date) - date);
  return result;
}

TEST(ReadAhead, SameReportWithAndWithoutTheHelper) {
  const std::string fixture = std::string(VINTRA_GOLDEN_DIR) + "/includes_ip";
  const std::vector<std::vector<const char*>> cases = {
      {"top.c", "other.c"},
      {"-ip", "first/;second/", "top.c", "other.c"},
      {"-x", "-ip", "first/;second/", "top.c", "nothere.c", "other.c", "top.c"},
      {"-i", "*.c", "*.h", "subdir"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const program_output one = run_in(fixture, args, 1);
    const program_output two = run_in(fixture, args, 2);
    EXPECT_EQ(two.status, one.status);
    EXPECT_EQ(two.err, one.err);
    EXPECT_EQ(two.out, one.out);
    EXPECT_NE(one.out.find("Header: "), std::string::npos);
  }
}

}  // namespace
}  // namespace vintra
