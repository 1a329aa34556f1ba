// Learn mode's check of the word file it is to append to, made before the
// scan: a file it cannot open for appending ends the run with one line that
// names the file, the reason and the way out.
#include "writers/learn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/fatal.h"

namespace vintra {
namespace {

class LearnFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_learn_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(LearnFile, RefusalNamesTheFileTheReasonAndTheWayOut) {
  ASSERT_EQ(::mkdir((dir_ + "words.txt").c_str(), 0755), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir_ + "missing/res_word.txt", "No such file or directory"},
      {dir_ + "words.txt", "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    learn_file file;
    try {
      open_learn_file(file, c.path);
      ADD_FAILURE() << "opened";
    } catch (const fatal_error& e) {
      EXPECT_EQ(e.status, 1);
      EXPECT_EQ(std::string(e.what()),
                "vintra: cannot add words to " + c.path + " (" + c.reason +
                    "); copy it to a project word file and name it with "
                    "--words=FILE\n");
    }
    EXPECT_EQ(file.f, nullptr);
  }
}

TEST_F(LearnFile, OpeningKeepsWhatTheFileHolds) {
  const std::string path = dir_ + "res_word.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("int\n", f);
  std::fclose(f);
  {
    learn_file file;
    open_learn_file(file, path);
    ASSERT_NE(file.f, nullptr);
    std::fputs("added\n", file.f);
  }
  std::FILE* in = std::fopen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char buf[64] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, in);
  std::fclose(in);
  EXPECT_EQ(std::string(buf, n), "int\nadded\n");
}

}  // namespace
}  // namespace vintra
