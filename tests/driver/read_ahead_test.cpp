// Whole runs made with a second thread reading and lexing files and headers
// ahead, and with every file opened by the scan itself, must write the same
// report and messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_in.h"

namespace vintra {
namespace {

// The run's output with the date line left out.
run_output run_undated(const std::string& dir, std::vector<const char*> args,
                       int threads) {
  run_output result = run_in(dir, std::move(args), threads);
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
      // Modules named by their paths.
      {"--recursive", "-ip", "first/;second/", ".", "*.h"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const run_output one = run_undated(fixture, args, 1);
    const run_output two = run_undated(fixture, args, 2);
    EXPECT_EQ(two.status, one.status);
    EXPECT_EQ(two.err, one.err);
    EXPECT_EQ(two.out, one.out);
    EXPECT_NE(one.out.find("Header: "), std::string::npos);
  }
}

}  // namespace
}  // namespace vintra
