#include "driver/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace vintra {
namespace {

TEST(WildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.c", "a.c", true},     {"*.c", "a.h", false},
      {"*.c", ".c", true},      {"*.c", "a.c.h", false},
      {"?.c", "a.c", true},     {"?.c", "ab.c", false},
      {"a?", "a", false},       {"*", "", true},
      {"", "", true},           {"", "a", false},
      {"a*b*c", "axbyc", true}, {"a*b*c", "axbyd", false},
      {"a*b", "ab", true},      {"a*a", "a", false},
      {"*ab", "aab", true},     {"*x*y", "axxzy", true},
      {"**", "abc", true},      {"*?", "", false},
      {"A*", "abc", false},     {"*.*", "abc", false},
      {"[a].c", "a.c", false},  {"[a].c", "[a].c", true},
      {"a\\b", "a\\b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match);
  }
}

class FileSpec : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_spec_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    for (const char* name : {"b.c", "a.c", "A.c", "_z.c", ".hidden.c", "x.h",
                             "ab.c", "\xc3\xa9.c"})
      touch(name);
    ASSERT_EQ(::mkdir((dir_ + "dir.c").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("a.c", (dir_ + "link.c").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (dir_ + "dangling.c").c_str()), 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void touch(const std::string& name) {
    std::FILE* f = std::fopen((dir_ + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string dir_;
};

TEST_F(FileSpec, MatchesRegularFilesInByteOrder) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.c", {"A.c", "_z.c", "a.c", "ab.c", "b.c", "link.c", "\xc3\xa9.c"}},
      {"?.c", {"A.c", "a.c", "b.c"}},
      {".*", {".hidden.c"}},
      {"*",
       {"A.c", "_z.c", "a.c", "ab.c", "b.c", "link.c", "x.h", "\xc3\xa9.c"}},
      {"a.c", {"a.c"}},
      {".hidden.c", {".hidden.c"}},
      {"link.c", {"link.c"}},
      {"dir.c", {}},
      {"dangling.c", {}},
      {"none.c", {}},
      {"*.C", {}},
      {"d*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(match_file_spec(dir_ + c.pattern), c.names);
  }
}

TEST_F(FileSpec, DirectoryPartIsLiteral) {
  EXPECT_EQ(match_file_spec(dir_ + "dir.c/*"), std::vector<std::string>{});
  touch("dir.c/in.c");
  EXPECT_EQ(match_file_spec(dir_ + "dir.c/*.c"),
            std::vector<std::string>{"in.c"});
  EXPECT_EQ(match_file_spec(dir_ + "di?.c/*.c"), std::vector<std::string>{});
  EXPECT_EQ(match_file_spec(dir_), std::vector<std::string>{});
}

// The sizes of the matched files add up; a directory, a dangling link or a
// file that is not there adds nothing, and a link adds its target's size.
TEST_F(FileSpec, SizesOfTheMatchesAddUp) {
  const auto write = [&](const char* name, std::size_t n) {
    std::FILE* f = std::fopen((dir_ + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(n, 'x').c_str(), f);
    std::fclose(f);
  };
  write("a.c", 100);
  write("b.c", 2000);
  struct Case {
    const char* pattern;
    std::uintmax_t bytes;
  } cases[] = {
      {"a.c", 100}, {"?.c", 2100}, {"*.c", 2200}, {"link.c", 100},
      {"dir.c", 0}, {"dangling.c", 0}, {"none.c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::uintmax_t bytes = 7;
    match_file_spec(dir_ + c.pattern, &bytes);
    EXPECT_EQ(bytes, 7 + c.bytes);
  }
}

TEST(FormatDateLine, Table) {
  struct Case {
    int wday, mon, mday, hour, min, sec, year;
    const char* line;
  } cases[] = {
      {6, 11, 5, 8, 7, 6, 2026, "Sat Dec 05 08:07:06 2026\n"},
      {0, 0, 1, 0, 0, 0, 2023, "Sun Jan 01 00:00:00 2023\n"},
      {3, 6, 31, 23, 59, 59, 1999, "Wed Jul 31 23:59:59 1999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::tm t{};
    t.tm_wday = c.wday;
    t.tm_mon = c.mon;
    t.tm_mday = c.mday;
    t.tm_hour = c.hour;
    t.tm_min = c.min;
    t.tm_sec = c.sec;
    t.tm_year = c.year - 1900;
    const std::string line = format_date_line(t);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size() + 1, 26u);  // the 26-byte date line
  }
}

TEST(FindProgramDir, KeepsTheFinalSeparator) {
  EXPECT_EQ(find_program_dir("/usr/local/bin/vintra"), "/usr/local/bin/");
  EXPECT_EQ(find_program_dir("./vintra"), "./");
  EXPECT_EQ(find_program_dir("build/vintra"), "build/");
}

}  // namespace
}  // namespace vintra
