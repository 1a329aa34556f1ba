#include "reswords/word_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "support/files.h"
#include "support/program_run.h"

namespace vintra {
namespace {

using testing_util::file_of;
using testing_util::program_output;
using testing_util::run_program;

int sign(int v) { return (v > 0) - (v < 0); }

// Words in the order they were stored (the nodes are kept in arrival order).
std::vector<std::string> stored_words(const word_tree& t) {
  std::vector<std::string> out;
  for (const auto& n : t.nodes) out.push_back(n->word);
  return out;
}

TEST(WordTree, WildcardMatchesPrefix) {
  word_tree t;
  find_word(t, "str*", true);
  EXPECT_EQ(find_word(t, "strcpy", false), 1);
  EXPECT_EQ(find_word(t, "str", false), 1);
  EXPECT_EQ(find_word(t, "st", false), 0);
}

TEST(CompareWord, Table) {
  struct Case {
    std::string probe;
    std::string stored;
    int sign;
  } cases[] = {
      {"int", "int", 0},
      {"Int", "int", -1},  // case matters: 'I' < 'i'
      {"str", "str*", 0},  // the probe's end meets the '*'
      {"strtok", "str*", 0},
      {"st", "str*", -1},  // runs out before the '*': its end counts as 0
      {"su", "str*", 1},
      {"ab", "a*b", 0},  // nothing after the '*' is looked at
      {"a*", "ab", -1},  // a '*' in the probe is the ordinary 42
      {"a*", "a*", 0},   // ...which a stored '*' matches
      {"int", "int ", -1},
      {"int ", "int", 1},
      {"", "", 0},
      {"", "a", -1},
      {"a", "", 1},
      {"", "*", 0},
      // Bytes above 127 are negative and sort before everything else.
      {"\xe9", "a", -1},
      {"a", "\xe9", 1},
      {"\x80", "\x01", -1},
      {"\xff", "\x80", 1},
      {"_", "A", 1},
      {"9", "*x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("probe \"" + c.probe + "\" stored \"" + c.stored + "\"");
    EXPECT_EQ(sign(compare_word(c.probe, c.stored)), c.sign);
  }
}

TEST(FindWord, WildcardBeforeLongerWordSwallowsIt) {
  word_tree t;
  EXPECT_EQ(find_word(t, "abc*", true), 0);
  EXPECT_EQ(find_word(t, "abcd", true), 1);  // matched on its path
  EXPECT_EQ(stored_words(t), std::vector<std::string>{"abc*"});
  EXPECT_EQ(find_word(t, "abcd", false), 1);
  EXPECT_EQ(find_word(t, "abce", false), 1);
}

TEST(FindWord, WildcardBelowLongerWordCoversOnlyItsSubtree) {
  word_tree t;
  find_word(t, "abcd", true);
  find_word(t, "abc*", true);  // its '*' sorts before 'd': goes left
  ASSERT_NE(t.words_root, nullptr);
  ASSERT_NE(t.words_root->left, nullptr);
  EXPECT_EQ(t.words_root->left->word, "abc*");
  EXPECT_EQ(t.words_root->right, nullptr);

  struct Case {
    const char* probe;
    int found;
  } cases[] = {
      {"abcd", 1}, {"abce", 0},  // turns right at abcd
      {"abc", 1},                // left at abcd, then the '*'
      {"abca", 1}, {"abcz", 0}, {"abd", 0}, {"ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    EXPECT_EQ(find_word(t, c.probe, false), c.found);
  }
}

TEST(FindWord, HighBytesGoLeftAsNegative) {
  word_tree t;
  find_word(t, "m", true);
  find_word(t, "\xe9t", true);
  find_word(t, "a", true);
  const word_rec* root = t.words_root;
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->left, nullptr);
  EXPECT_EQ(root->left->word, "\xe9t");
  ASSERT_NE(root->left->right, nullptr);
  EXPECT_EQ(root->left->right->word, "a");
  EXPECT_EQ(root->right, nullptr);
  EXPECT_EQ(find_word(t, "\xe9t", false), 1);
  EXPECT_EQ(find_word(t, "\xe9", false), 0);
}

TEST(FindWord, EmptyTrailingSpaceAndDuplicates) {
  word_tree t;
  EXPECT_EQ(find_word(t, "x", false), 0);  // empty tree
  find_word(t, "int ", true);
  find_word(t, "", true);
  find_word(t, "long", true);
  EXPECT_EQ(find_word(t, "long", true), 1);
  EXPECT_EQ(find_word(t, "", true), 1);
  EXPECT_EQ(stored_words(t), (std::vector<std::string>{"int ", "", "long"}));
  EXPECT_EQ(find_word(t, "int", false), 0);
  EXPECT_EQ(find_word(t, "int ", false), 1);
  EXPECT_EQ(find_word(t, "", false), 1);
  EXPECT_EQ(find_word(t, "Long", false), 0);
}

TEST(FindWord, LookupDoesNotInsert) {
  word_tree t;
  find_word(t, "b", true);
  EXPECT_EQ(find_word(t, "a", false), 0);
  EXPECT_EQ(find_word(t, "a", false), 0);
  EXPECT_EQ(t.nodes.size(), 1u);
  EXPECT_EQ(t.words_root->left, nullptr);
}

TEST(FindWord, RememberedMissIsForgottenAfterCoveringInsertion) {
  word_tree t;
  find_word(t, "abb", true);
  EXPECT_EQ(find_word(t, "abce", false), 0);
  find_word(t, "abc*", true);  // lands right of abb, on abce's path
  ASSERT_NE(t.words_root->right, nullptr);
  EXPECT_EQ(t.words_root->right->word, "abc*");
  EXPECT_EQ(find_word(t, "abce", false), 1);

  // The same word inserted after a missed look-up is found afterwards.
  EXPECT_EQ(find_word(t, "zz", false), 0);
  find_word(t, "zz", true);
  EXPECT_EQ(find_word(t, "zz", false), 1);

  // A miss that no insertion covers stays a miss; a hit stays a hit.
  EXPECT_EQ(find_word(t, "aa", false), 0);
  find_word(t, "q", true);
  EXPECT_EQ(find_word(t, "aa", false), 0);
  EXPECT_EQ(find_word(t, "abce", false), 1);
}

std::vector<std::string> load_from(const std::string& text) {
  word_tree t;
  std::FILE* f = file_of(text);
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return {};
  load_reserved_words(t, f);
  std::fclose(f);
  return stored_words(t);
}

TEST(LoadReservedWords, LinesFromStream) {
  const std::string s80(80, 's');
  const std::string s300 = std::string(299, 'l') + "*";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"empty file", "", {}},
      {"comments only", "* one\n*\n**two\n", {}},
      {"comment needs * first", " *x\nx*y\n", {" *x", "x*y"}},
      {"crlf dropped", "int\r\nlong\r\n", {"int", "long"}},
      {"lone cr kept", "a\rb\n", {"a\rb"}},
      {"empty lines are the empty word", "m\n\n\r\nz\n", {"m", "", "z"}},
      {"last line without line end", "m\nlast", {"m", "last"}},
      {"80 characters read whole", s80 + "\nt\n", {s80, "t"}},
      {"long line read whole", "m\n" + s300 + "\nz\n", {"m", s300, "z"}},
      {"duplicates stored once", "int\nint\nchar\n", {"int", "char"}},
      {"earlier wildcard swallows later word", "abc*\nabcd\n", {"abc*"}},
      {"later wildcard stored", "abcd\nabc*\n", {"abcd", "abc*"}},
      {"spaces and tabs kept", "int \n\tx\n", {"int ", "\tx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load_from(c.text), c.words);
  }
}

TEST(LoadReservedWords, LongWildcardLineCoversItsPrefix) {
  const std::string prefix(200, 'p');
  word_tree t;
  std::FILE* f = file_of("m\n" + prefix + "*\n");
  ASSERT_NE(f, nullptr);
  load_reserved_words(t, f);
  std::fclose(f);
  EXPECT_EQ(find_word(t, prefix + "_tail", false), 1);
  EXPECT_EQ(find_word(t, prefix.substr(0, 80), false), 0);
}

// The program started by a path in a directory of its own, as if installed
// there, on an empty a.c beside it. It prints the function summary alone
// (-s), which leaves the words as the run read them.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_words_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    program_ = dir_ + "vintra";
    source_ = dir_ + "a.c";
    std::FILE* f = std::fopen(source_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  program_output run_here(run_state& run) {
    return run_program(run, {program_.c_str(), "-s", source_.c_str()});
  }
  std::string dir_;
  std::string program_;
  std::string source_;
};

TEST_F(TempDir, LoadsFromProgramDirectory) {
  std::FILE* f = std::fopen((dir_ + "res_word.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("* keywords\nint\nstr*\n", f);
  std::fclose(f);
  run_state run;
  EXPECT_EQ(run_here(run).status, 0);
  EXPECT_EQ(find_word(run.words, "int", false), 1);
  EXPECT_EQ(find_word(run.words, "strlen", false), 1);
  EXPECT_EQ(find_word(run.words, "* keywords", false), 0);
}

TEST_F(TempDir, MissingFileIsFatal) {
  // Without one beside it, the program reads an installed word file.
  const std::string installed =
      find_word_file(program_word_file_places(program_.c_str()));
  if (!installed.empty()) GTEST_SKIP() << installed << " is found instead";
  run_state run;
  const program_output o = run_here(run);
  EXPECT_EQ(o.err,
            "\n\aERROR: Can't find res_word.txt\n"
            "* * * * Terminating...\n");
  EXPECT_EQ(o.status, 1);
}

}  // namespace
}  // namespace vintra
