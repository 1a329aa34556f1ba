// Whole runs: the date of the page headers, with and without
// SOURCE_DATE_EPOCH, and file lists that cannot be read.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "base/date.h"
#include "run_in.h"

namespace vintra {
namespace {

// Every run here uses the multi_src fixture as its working directory, so main.c and inc are looked
// up there.
const std::string kFixture = std::string(VINTRA_GOLDEN_DIR) + "/multi_src";

// The date lines of the page headers, one after another.
std::string date_lines(const std::string& out) {
  std::string dates;
  // Collects the text after each "Printed on: " marker up to and with its newline; each search
  // starts one past the last hit, so no marker is counted twice.
  for (std::size_t at = out.find("Printed on: "); at != std::string::npos;
       at = out.find("Printed on: ", at + 1)) {
    // 12 is the length of "Printed on: ", so begin is the first character of the date.
    const std::size_t begin = at + 12;
    dates += out.substr(begin, out.find('\n', begin) + 1 - begin);
  }
  return dates;
}

TEST(SourceDateEpoch, GivesTheDateOfEveryPageInUtc) {
  // 86400 seconds is exactly one day after the epoch, so in UTC every header shows Fri Jan 02
  // 00:00:00 1970.
  const run_output r = run_in(kFixture, {"main.c"}, 0, "86400");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // One for each of the five sections.
  std::string expected;
  for (int page = 0; page < 5; ++page) expected += "Fri Jan 02 00:00:00 1970\n";
  EXPECT_EQ(date_lines(r.out), expected);
}

TEST(SourceDateEpoch, EmptyOrUnsetTheLocalTimeOfTheRun) {
  for (const char* epoch : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(epoch == nullptr ? "unset" : "empty");
    const std::time_t before = std::time(nullptr);
    const run_output r = run_in(kFixture, {"-s", "main.c"}, 0, epoch);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string local;
    // The run's date lies somewhere between before and after, so each second in that span is
    // formatted in turn until one matches, or the span runs out.
    for (std::time_t t = before; t <= after && local != date_lines(r.out);
         ++t) {
      std::tm tm{};
      ::localtime_r(&t, &tm);
      // With -s the expected text holds the same date line twice, one for each page header.
      local = format_date_line(tm) + format_date_line(tm);
    }
    EXPECT_EQ(date_lines(r.out), local);
  }
}

TEST(SourceDateEpoch, AnInvalidValueEndsTheRunBeforeAnythingIsPrinted) {
  // Letters, a sign, a leading space, a fraction, and a number past the range of a 64-bit integer
  // must all end the run with status 2 and empty output.
  for (const char* epoch : {"x", "-1", " 1", "1.0", "99999999999999999999"}) {
    SCOPED_TRACE(epoch);
    const run_output r = run_in(kFixture, {"-x", "main.c"}, 0, epoch);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vintra: SOURCE_DATE_EPOCH: invalid value '" +
                         std::string(epoch) +
                         "'\nTry 'vintra --help' for more information.\n");
  }
  // Where no date is printed, the value is not looked at.
  for (const char* arg : {"--help", "--version"}) {
    SCOPED_TRACE(arg);
    // An invalid value is not an error for --help and --version.
    const run_output r = run_in(kFixture, {arg}, 0, "x");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out, "");
  }
  const run_output usage = run_in(kFixture, {}, 0, "x");
  EXPECT_EQ(usage.status, 0);
  // rfind from position 0 succeeds only when the banner starts the output.
  EXPECT_EQ(usage.out.rfind("              Vintra - C language", 0), 0u);
}

TEST(FilesFrom, AListThatCannotBeReadEndsTheRunBeforeAnythingIsPrinted) {
  struct Case {
    const char* arg;
    const char* err;
  } cases[] = {
      {"--files-from=nothere.txt",
       "vintra: cannot read the file list nothere.txt (No such file or "
       "directory)\n"},
      {"--files-from=inc",
       "vintra: cannot read the file list inc (Is a directory)\n"},
  };
  // Each unreadable list gives status 2, no output, and the system's reason for the failed read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    const run_output r = run_in(kFixture, {c.arg, "main.c"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace vintra
