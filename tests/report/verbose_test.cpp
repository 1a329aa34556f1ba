// The verbose function section, read from hand-written record-file blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace vintra {
namespace {

using testing_util::report_test;
using testing_util::split_lines;

// Fixture that registers modules A.C and B.C before each test. A function's module argument of 1
// then prints as {A.C} and 2 as {B.C}, while 0, as k shows later, prints as {[unknown]}.
class VerboseTest : public report_test {
 protected:
  void SetUp() override {
    report_test::SetUp();
    add_module("A.C");  // 1
    add_module("B.C");  // 2
  }

  // The verbose section as a full listing prints it, made by one thread or
  // by two.
  void print_verbose(int width, int threads = verbose_threads()) {
    listing_sections(out, view(), width, threads).print_verbose();
  }

  // Builds the whole expected section around the given entries: the header for the width, the
  // centred title, a '=' rule, the entries and a closing form feed line. The title is 17
  // characters, so (79 - 17) / 2 = 31 spaces at width 79 and (131 - 17) / 2 = 57 at width 131.
  std::string section(int width, const std::string& entries) {
    return header(width) + std::string(width == 79 ? 31 : 57, ' ') +
           "F U N C T I O N S\n" + rule(width, '=') + entries + "\f\n";
  }

  // The lines of the section between its title rule and its end.
  std::vector<std::string> entry_lines(int width) {
    print_verbose(width);
    std::string out = take_output();
    // Everything up to the end of the '=' rule under the title is dropped, so lines[0] is the
    // first entry's name line. For an entry, lines[4] is then the CALLS line: name, rule, USERS,
    // rule, CALLS.
    out = out.substr(out.find(rule(width, '=')) + rule(width, '=').size());
    out.resize(out.size() - 2);  // "\f\n"
    return split_lines(out);
  }
};

TEST_F(VerboseTest, WorkedEntry) {
  // The arguments are name, module and line; the line becomes the number after the last colon in
  // the entry's title, here ": 10".
  func_rec& add = add_func("add", 1, 10);
  add.users = {{20, 1}};
  // The CALLS, parameter, local and global parts come from this block, while USERS comes from the
  // record. The first line holds the callee and a number. Next come the parameters with their
  // types, then one line per local with its type and the lines it appears on, and after the
  // vertical tab the globals in the same form. Type 1 prints as [int].
  add.record_pos = add_block(
      " show 1\n a 1 b 1\n a 1 10 13\n b 1 10 13\n s 1 12 13 14 15\n"
      "\v total 1 13\n\n");
  add_func("show", 1, 0);  // only called: no entry without -o
  print_verbose(79);
  EXPECT_EQ(take_output(),
            section(79, "add()  [int] : {A.C} : 10\n" + rule(79, '=') +
                            "   USERS:\n"
                            "        {A.C         }  20    \n" +
                            rule(79, '-') +
                            "   CALLS:\n"
                            "   {A.C         }" +
                            std::string(16, ' ') + "show()\n" + rule(79, '-') +
                            "   INPUT PARAMETERS:\n"
                            "     a [int]\n"
                            "     b [int]\n" +
                            rule(79, '-') +
                            "   LOCAL VARIABLES:\n"
                            "     a [int]\n"
                            "          10    13    \n"
                            "     b [int]\n"
                            "          10    13    \n"
                            "     s [int]\n"
                            "          12    13    14    15    \n" +
                            rule(79, '-') +
                            "   GLOBAL VARIABLES:\n"
                            "     total [int]\n"
                            "          13    \n" +
                            rule(79, '=')));
}

TEST_F(VerboseTest, CallsPerLine) {
  // Each called function takes 39 columns: the module field of the function
  // described and the name right-justified in 20.
  const std::string lead = "   {A.C         }" + std::string(19, ' ');
  // Two pieces make 78 columns and fit width 79, and three make 117 and fit width 131. A fourth at
  // 131 would need 156, so m starts a line of its own.
  const std::string g = lead + "g()", h = lead + "h()", k = lead + "k()",
                    m = lead + "m()";
  // The number after each callee is the module recorded for it; k's 2 still prints as {A.C}.
  struct {
    int width;
    const char* calls;
    std::vector<std::string> lines;  // from the CALLS line on
  } const cases[] = {
      {79, "\n", {"   CALLS:  [NONE]"}},
      {79, " g 1\n", {"   CALLS:", g}},
      {79, " g 1 h 1 k 2\n", {"   CALLS:", g + h, k}},
      {79, " g 1 h 1 k 1 m 1\n", {"   CALLS:", g + h, k + m}},
      {131, " g 1 h 1 k 1\n", {"   CALLS:", g + h + k}},
      {131, " g 1 h 1 k 1 m 1\n", {"   CALLS:", g + h + k, m}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.calls) + " at " + std::to_string(c.width));
    // Emptied so that each case's listing holds only the one entry for f.
    syms.functions_root.clear();
    // The "\t\t\n" after the callee line leaves the parameters and locals empty.
    add_func("f", 1, 3).record_pos = add_block(std::string(c.calls) + "\t\t\n");
    const std::vector<std::string> lines = entry_lines(c.width);
    // Guards the indexing below: the callee lines start at index 4, and the '-' rule after them
    // must exist too.
    ASSERT_GT(lines.size(), 4 + c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(lines[4 + i], c.lines[i]) << i;
    // The callee lines end at a '-' rule; a missing or extra wrap would shift it off this index.
    EXPECT_EQ(lines[4 + c.lines.size()], rule_line(c.width, '-'));
  }
}

TEST_F(VerboseTest, CalledNamesOfTwentyAndMoreCharacters) {
  // Every callee is shown with the module of the function described, not
  // the one recorded for it.
  add_func("abcdefghijklmnopqrst", 2, 0);
  add_func("f", 1, 3).record_pos =
      add_block(" abcdefghijklmnopqrst 1 abcdefghijklmnopqrstu 1\n\t\t\n");
  const std::vector<std::string> lines = entry_lines(79);
  // lines[5] is the line after CALLS. A 20-character name fills the field. The 21-character name
  // is cut to its first 17 characters followed by "...", which keeps the field at 20 and the piece
  // at 39 columns.
  EXPECT_EQ(lines[5],
            "   {A.C         }abcdefghijklmnopqrst()"
            "   {A.C         }abcdefghijklmnopq...()");
}

TEST_F(VerboseTest, EmptyParts) {
  // Type 0 prints as [unknown] and type 2 as [char]. Without globals the locals part closes the
  // entry with '='. With globals the locals part closes with '-', and the globals then close with
  // '='.
  struct {
    const char* what;
    const char* block;
    const char* expected;  // from the INPUT PARAMETERS heading on
  } const cases[] = {
      {"nothing at all", "\n\t\t\n",
       "   INPUT PARAMETERS:\n     [NONE]\n-\n"
       "   LOCAL VARIABLES:\n     [NONE]\n="},
      {"globals without locals", "\n\t\t\v g 1 4\n x 0 4 5\n\n",
       "   INPUT PARAMETERS:\n     [NONE]\n-\n"
       "   LOCAL VARIABLES:\n     [NONE]\n-\n"
       "   GLOBAL VARIABLES:\n     g [int]\n          4     \n"
       "     x [unknown]\n          4     5     \n="},
      {"parameters listed twice, no globals", "\n p 2\n p 2 1 6\n\n",
       "   INPUT PARAMETERS:\n     p [char]\n-\n"
       "   LOCAL VARIABLES:\n     p [char]\n          1     6     \n="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    syms.functions_root.clear();
    add_func("f", 1, 3).record_pos = add_block(c.block);
    const std::vector<std::string> lines = entry_lines(79);
    // Every block here has an empty callee line.
    ASSERT_EQ(lines[4], "   CALLS:  [NONE]");
    // From the line after the CALLS rule to the end, rules shown by their
    // character alone.
    std::string text;
    // Starts after the '-' rule at index 5 that closes CALLS.
    for (std::size_t i = 6; i < lines.size(); ++i) {
      if (i > 6) text += "\n";
      text += lines[i] == rule_line(79, '-')   ? "-"
              : lines[i] == rule_line(79, '=') ? "="
                                               : lines[i];
    }
    EXPECT_EQ(text, std::string(c.expected) + "\n");
  }
}

// Each number takes 6 columns after a 10-column indent. Width 79 holds 11 per line (10 + 66 = 76,
// while 12 would make 82). Width 131 holds 20 (130, while 21 would make 136).
TEST_F(VerboseTest, LocalLinesWrap) {
  struct {
    int width;
    int count;
    std::vector<int> per_line;
  } const cases[] = {
      {79, 11, {11}},  {79, 12, {11, 1}},  {79, 23, {11, 11, 1}},
      {131, 20, {20}}, {131, 21, {20, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.width));
    syms.functions_root.clear();
    std::string block = "\n\t v 1";
    // Numbers from 101 up all have three digits, so every one takes the same 6 columns.
    for (int i = 1; i <= c.count; ++i) block += " " + std::to_string(100 + i);
    block += "\n\n";
    add_func("f", 1, 3).record_pos = add_block(block);
    const std::vector<std::string> lines = entry_lines(c.width);
    // header, rule, USERS, rule, CALLS, rule, INPUT PARAMETERS, [NONE],
    // rule, LOCAL VARIABLES, the variable, then its lines of numbers.
    ASSERT_EQ(lines[10], "     v [int]");
    int next = 101;
    for (std::size_t i = 0; i < c.per_line.size(); ++i) {
      std::string expected(10, ' ');
      for (int n = 0; n < c.per_line[i]; ++n)
        expected += std::to_string(next++) + "   ";
      EXPECT_EQ(lines[11 + i], expected) << i;
      // Every number line must also fit within the width.
      EXPECT_LE(lines[11 + i].size(), static_cast<std::size_t>(c.width));
    }
    // With no globals the locals end the entry, so the '=' rule follows the last number line.
    EXPECT_EQ(lines[11 + c.per_line.size()], rule_line(c.width, '='));
  }
}

TEST_F(VerboseTest, UndefinedFunctionsOnlyWithO) {
  add_func("f", 1, 3).record_pos = add_block("\n\t\t\n");
  add_func("g", 1, 0).users = {{4, 1}};
  add_func("h", 2, -1).users = {{1, 2}, {9, 1}};
  add_func("k", 0, 0);
  add_func("u", 2, 7);  // defined, but its body never closed
  const std::string f_entry =
      "f()  [int] : {A.C} : 3\n" + rule(79, '=') + "   USERS:  [NONE]\n" +
      rule(79, '-') + "   CALLS:  [NONE]\n" + rule(79, '-') +
      "   INPUT PARAMETERS:\n     [NONE]\n" + rule(79, '-') +
      "   LOCAL VARIABLES:\n     [NONE]\n" + rule(79, '=');
  // With no block, u's entry holds its USERS part alone, closed by '='.
  const std::string u_entry = "u()  [int] : {B.C} : 7\n" + rule(79, '=') +
                              "   USERS:  [NONE]\n" + rule(79, '=');

  print_verbose(79);
  EXPECT_EQ(take_output(), section(79, f_entry + u_entry));

  // With -o set, g, h and k appear between f and u, each with only a USERS part; h's users print
  // in the order given, each with its own module.
  list_undefined = 1;
  print_verbose(79);
  EXPECT_EQ(take_output(),
            section(79, f_entry + "g()  [int] : {A.C} : 0\n" + rule(79, '=') +
                            "   USERS:\n        {A.C         }  4     \n" +
                            rule(79, '=') + "h()  [int] : {B.C} : -1\n" +
                            rule(79, '=') +
                            "   USERS:\n        {B.C         }  1     "
                            "\n        {A.C         }  9     \n" +
                            rule(79, '=') + "k()  [int] : {[unknown]} : 0\n" +
                            rule(79, '=') + "   USERS:  [NONE]\n" +
                            rule(79, '=') + u_entry));
}

// The format text is read two characters at a time. A pair ending in 'n' adds " \n", a pair ending
// in 'f' adds "\f\n", and any other pair or a lone last character adds nothing. For example, "xnx"
// is "xn" then "x", giving one " \n". The 50 "\n" pairs are 100 characters, of which the first 80
// give 40 lines.
TEST_F(VerboseTest, FormatTextInPairs) {
  struct {
    std::string format;
    std::string expected;
  } const cases[] = {
      {"", ""},
      {"\\n\\n\\f", " \n \n\f\n"},
      {"\\f", "\f\n"},
      {"nn", " \n"},
      {"xnx", " \n"},
      {"n", ""},
      {"abc", ""},
      {"\\n\\", " \n"},
      // Only the first 80 characters are examined.
      {[] {
         std::string s;
         for (int i = 0; i < 50; ++i) s += "\\n";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += " \n";
         return s;
       }()},
  };
  add_func("f", 1, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // The text lands after f's USERS line and before its closing '=' rule.
    format_string = c.format;
    print_verbose(79);
    EXPECT_EQ(
        take_output(),
        section(79, "f()  [int] : {A.C} : 3\n" + rule(79, '=') +
                        "   USERS:  [NONE]\n" + c.expected + rule(79, '=')));
  }
}

TEST_F(VerboseTest, TwoThreadsWriteWhatOneWrites) {
  // Enough entries for many pieces, in both makers' hands; every third
  // function is undefined and only listed with -o, every fifth has no block.
  for (int i = 0; i < 2500; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    func_rec& f = add_func(name, 1 + i % 2, i % 3 == 0 ? 0 : i + 1);
    f.users = {{i + 7, 1}, {i + 9, 2}};
    if (i % 5 != 0)
      f.record_pos = add_block(" g 1 h 2\n a 1\n a 1 " + std::to_string(i) +
                               " " + std::to_string(i + 3) + "\n\v x 0 " +
                               std::to_string(i) + "\n\n");
  }
  // "nf" is a pair ending in 'f', so every entry also gets a form feed line.
  format_string = "nf";
  for (int undefined : {0, 1}) {
    SCOPED_TRACE(undefined);
    list_undefined = undefined;
    print_verbose(79, 1);
    const std::string one = take_output();
    print_verbose(79, 2);
    // The two-thread listing must match the one-thread listing byte for byte.
    EXPECT_EQ(take_output(), one);
    std::size_t entries = 0;
    // Counts entry title lines by the "()  [" between name and type; callee lines end at "()" and
    // do not match.
    for (std::size_t at = one.find("()  ["); at != std::string::npos;
         at = one.find("()  [", at + 1))
      ++entries;
    EXPECT_EQ(entries, undefined ? 2500u : 1666u);
  }
}

}  // namespace
}  // namespace vintra
