// The call tree, drawn from hand-written calls parts of the record file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace vintra {
namespace {

using testing_util::report_test;
using testing_util::split_lines;

class CallTreeTest : public report_test {
 protected:
  // A defined function whose block calls the given callees.
  func_rec& define(const std::string& name, int module, int line,
                   const std::string& calls) {
    func_rec& f = add_func(name, module, line);
    f.record_pos = add_block(calls + "\n\t\t\n");
    return f;
  }

  // The whole section around a body.
  static std::string section(int width, const std::string& body) {
    return header(width) + rule(width, '=') + " Module     :  Function tree\n" +
           rule(width, '=') + body + rule(width, '-') + "\f\n";
  }

  // The section drawn with options at 79 columns: what it printed, what it
  // said on the side, and what it returned.
  struct drawn {
    std::string out;
    std::string err;
    int status;
  };
  drawn draw(const tree_options& options) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    const int status = print_call_tree(out, err, view(), 79, options);
    std::fclose(err);
    drawn d{take_output(), std::string(text, size), status};
    std::free(text);
    return d;
  }
};

TEST_F(CallTreeTest, MainInitRunPrintfStep) {
  const int main_c = add_module("MAIN.C");
  const int step_c = add_module("STEP.C");
  define("main", main_c, 1, " init 1 run 1 printf 1");
  define("init", main_c, 5, "");
  define("run", main_c, 8, " step 1 run 1");
  define("step", step_c, 2, " run 2");
  add_func("printf", main_c, 0);
  define("unrelated", main_c, 30, " init 1");  // not reached from main
  const std::string body =
      "MAIN.C      :main\n"
      "MAIN.C      :|_init \n"
      "            :| \n"
      "MAIN.C      :|_run \n"
      "STEP.C      :| |_step \n"
      "MAIN.C      :| | |_run \n"
      "            :| |   \n"
      "MAIN.C      :| |_run*\n"
      "            :|   \n"
      "MAIN.C      :|_printf \n"
      "            :  \n";
  for (int width : {79, 131}) {
    SCOPED_TRACE(width);
    print_call_tree(out, view(), width);
    EXPECT_EQ(take_output(), section(width, body));
  }
}

TEST_F(CallTreeTest, NoFunctions) {
  print_call_tree(out, view(), 79);
  EXPECT_EQ(take_output(),
            section(79,
                    "\n      * * * * *  No functions found in any of the "
                    "modules xref'ed. * * * * *\n\n"));
}

TEST_F(CallTreeTest, WithoutMainEveryFunctionIsARoot) {
  // Only the first root printed gets the spacer after a leaf root: nothing
  // clears the spacer flag between roots.
  const std::string notice =
      " * * * * * No 'main' function found in any of the modules xref'ed. "
      "* * * * *\n\n";
  struct {
    const char* what;
    int main_line;
    std::string body;
  } const cases[] = {
      {"main declared only", -1,
       notice + "A.C         :a\n"
                "            :\n"
                "A.C         :b\n"
                "A.C         :|_a \n"
                "            :  \n"
                "A.C         :c\n"},
      {"main only called", 0,
       notice + "A.C         :a\n"
                "            :\n"
                "A.C         :b\n"
                "A.C         :|_a \n"
                "            :  \n"
                "A.C         :c\n"
                "[unknown]   :main\n"},
  };
  const int a_c = add_module("A.C");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    syms.functions_root.clear();
    define("a", a_c, 1, "");
    define("b", a_c, 3, " a 1");
    define("c", a_c, 5, "");
    add_func("main", 0, c.main_line);
    print_call_tree(out, view(), 79);
    EXPECT_EQ(take_output(), section(79, c.body));
  }
}

TEST_F(CallTreeTest, DeclaredOnlyCalleeCountsForTheBars) {
  // d prints nothing, but a has an entry after it, and as main's last entry
  // d gets the spacer line of its level.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " a 1 d 1");
  define("a", a_c, 5, "");
  add_func("d", a_c, -1);
  print_call_tree(out, view(), 79);
  EXPECT_EQ(take_output(), section(79,
                                   "A.C         :main\n"
                                   "A.C         :|_a \n"
                                   "            :| \n"
                                   "            :\n"));
}

TEST_F(CallTreeTest, LeafWithEntriesAfterItAndNestedLastEntries) {
  // main calls x and y; x calls z. After z (x's last entry, a leaf) the
  // spacer shows main's level going on; y closes the tree.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " x 1 y 1");
  define("x", a_c, 5, " z 1");
  define("y", a_c, 9, "");
  define("z", a_c, 12, "");
  print_call_tree(out, view(), 79);
  EXPECT_EQ(take_output(), section(79,
                                   "A.C         :main\n"
                                   "A.C         :|_x \n"
                                   "A.C         :| |_z \n"
                                   "            :|   \n"
                                   "A.C         :|_y \n"
                                   "            :  \n"));
}

TEST_F(CallTreeTest, CycleFarBelowTheRootIsDetected) {
  // main -> f1 -> ... -> f49 -> main: main is on the path 50 levels up, so
  // it is shown once more and not expanded.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " f1 1");
  for (int i = 1; i < 50; ++i)
    define("f" + std::to_string(i), a_c, 10 + i,
           i == 49 ? " main 1" : " f" + std::to_string(i + 1) + " 1");
  print_call_tree(out, view(), 79);
  const std::vector<std::string> lines = split_lines(take_output());
  // header (3), rule, heading, rule, 51 function lines, one spacer, rule,
  // form feed, and the empty text after the last line end.
  ASSERT_EQ(lines.size(), 3u + 3u + 51u + 1u + 2u + 1u);
  EXPECT_EQ(lines[6], "A.C         :main");
  EXPECT_EQ(lines[7], "A.C         :|_f1 ");
  EXPECT_EQ(lines[56], "A.C         :" + std::string(98, ' ') + "|_main ");
  EXPECT_EQ(lines[57], "            :" + std::string(100, ' '));
}

TEST_F(CallTreeTest, BriefListsTheEntriesOfEachFunctionOnce) {
  // main calls a and b; a calls c and x (called only); b calls x, a and
  // itself; c calls a back. Under b, a was listed before and ends in '^'.
  // x, which lists nothing, and a on the path, keep their space; b under
  // itself keeps its '*'.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " a 1 b 1");
  define("a", a_c, 5, " c 1 x 1");
  define("b", a_c, 9, " x 1 a 1 b 1");
  define("c", a_c, 13, " a 1");
  add_func("x", a_c, 0);
  tree_options brief;
  brief.brief = 1;
  const drawn d = draw(brief);
  EXPECT_EQ(d.out, section(79,
                           "A.C         :main\n"
                           "A.C         :|_a \n"
                           "A.C         :| |_c \n"
                           "A.C         :| | |_a \n"
                           "            :| |   \n"
                           "A.C         :| |_x \n"
                           "            :|   \n"
                           "A.C         :|_b \n"
                           "A.C         :  |_x \n"
                           "            :  | \n"
                           "A.C         :  |_a^\n"
                           "            :  | \n"
                           "A.C         :  |_b*\n"
                           "            :    \n"));
  EXPECT_EQ(d.err, "");
  EXPECT_EQ(d.status, 0);
}

TEST_F(CallTreeTest, BriefKeepsItsListOverEveryRootOfTheSection) {
  // Without main every function is a root: b, listed under a, is not
  // listed again as a root; c lists nothing and keeps a plain line.
  const int a_c = add_module("A.C");
  define("a", a_c, 1, " b 1");
  define("b", a_c, 5, " c 1");
  define("c", a_c, 9, "");
  tree_options brief;
  brief.brief = 1;
  EXPECT_EQ(draw(brief).out,
            section(79,
                    " * * * * * No 'main' function found in any of the "
                    "modules xref'ed. * * * * *\n\n"
                    "A.C         :a\n"
                    "A.C         :|_b \n"
                    "A.C         :  |_c \n"
                    "            :    \n"
                    "A.C         :b^\n"
                    "A.C         :c\n"));
}

TEST_F(CallTreeTest, DepthCutsWithPlusAndBriefWinsOverIt) {
  // main calls x, c and y; x and y call c, which calls d. y also calls w,
  // whose only callee is declared only: nothing was cut under w.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " x 1 c 1 y 1");
  define("x", a_c, 5, " c 1");
  define("c", a_c, 9, " d 1");
  define("d", a_c, 13, "");
  define("y", a_c, 17, " c 1 w 1");
  define("w", a_c, 21, " u 1");
  add_func("u", a_c, -1);
  struct {
    int brief;
    int depth;
    std::string body;
  } const cases[] = {
      {0, 0,
       "A.C         :main+\n"
       "            :\n"},
      {0, 1,
       "A.C         :main\n"
       "A.C         :|_x+\n"
       "            :| \n"
       "A.C         :|_c+\n"
       "            :| \n"
       "A.C         :|_y+\n"
       "            :  \n"},
      // c is cut under x, listed from main, and under y it is cut again,
      // or with --brief it is one that was listed before.
      {0, 2,
       "A.C         :main\n"
       "A.C         :|_x \n"
       "A.C         :| |_c+\n"
       "            :|   \n"
       "A.C         :|_c \n"
       "A.C         :| |_d \n"
       "            :|   \n"
       "A.C         :|_y \n"
       "A.C         :  |_c+\n"
       "            :  | \n"
       "A.C         :  |_w \n"
       "            :    \n"},
      {1, 2,
       "A.C         :main\n"
       "A.C         :|_x \n"
       "A.C         :| |_c+\n"
       "            :|   \n"
       "A.C         :|_c \n"
       "A.C         :| |_d \n"
       "            :|   \n"
       "A.C         :|_y \n"
       "A.C         :  |_c^\n"
       "            :  | \n"
       "A.C         :  |_w \n"
       "            :    \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("brief " + std::to_string(c.brief) + " depth " +
                 std::to_string(c.depth));
    tree_options options;
    options.brief = c.brief;
    options.depth = c.depth;
    EXPECT_EQ(draw(options).out, section(79, c.body));
  }
}

TEST_F(CallTreeTest, ReverseListsCallersInNameOrder) {
  // main calls a and b; a calls c; b calls c and itself; c calls a and
  // printf. Every defined function is a root, in name order; printf, only
  // called, is not.
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " b 1 a 1");
  define("a", a_c, 5, " c 1");
  define("b", a_c, 9, " c 1 b 1");
  define("c", a_c, 13, " a 1 printf 1");
  add_func("printf", a_c, 0);
  struct {
    const char* what;
    int brief;
    int depth;
    std::string body;
  } const cases[] = {
      {"whole", 0, -1,
       "A.C         :a\n"
       "A.C         :|_c \n"
       "A.C         :| |_a \n"
       "            :| | \n"
       "A.C         :| |_b \n"
       "A.C         :|   |_b*\n"
       "            :|   | \n"
       "A.C         :|   |_main \n"
       "            :|     \n"
       "A.C         :|_main \n"
       "            :  \n"
       "A.C         :b\n"
       "A.C         :|_b*\n"
       "            :| \n"
       "A.C         :|_main \n"
       "            :  \n"
       "A.C         :c\n"
       "A.C         :|_a \n"
       "A.C         :| |_c \n"
       "            :| | \n"
       "A.C         :| |_main \n"
       "            :|   \n"
       "A.C         :|_b \n"
       "A.C         :  |_b*\n"
       "            :  | \n"
       "A.C         :  |_main \n"
       "            :    \n"
       "A.C         :main\n"},
      {"brief, to depth 1", 1, 1,
       "A.C         :a\n"
       "A.C         :|_c+\n"
       "            :| \n"
       "A.C         :|_main \n"
       "            :  \n"
       "A.C         :b\n"
       "A.C         :|_b*\n"
       "            :| \n"
       "A.C         :|_main \n"
       "            :  \n"
       "A.C         :c\n"
       "A.C         :|_a^\n"
       "            :| \n"
       "A.C         :|_b^\n"
       "            :  \n"
       "A.C         :main\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_options options;
    options.reverse = 1;
    options.brief = c.brief;
    options.depth = c.depth;
    EXPECT_EQ(draw(options).out, section(79, c.body));
  }
}

TEST_F(CallTreeTest, StartDrawsTheNamedRootsAndRefusesUnknownOnes) {
  const int a_c = add_module("A.C");
  define("main", a_c, 1, " c 1");
  define("c", a_c, 5, " printf 1");
  add_func("printf", a_c, 0);
  add_func("d", a_c, -1);
  struct {
    int reverse;
    std::vector<std::string> start;
    std::string body;
    std::string err;
  } const cases[] = {
      {0,
       {"c", "nope", "d", "printf", "c"},
       "A.C         :c\n"
       "A.C         :|_printf \n"
       "            :  \n"
       "A.C         :printf\n"
       "A.C         :c\n"
       "A.C         :|_printf \n"
       "            :  \n",
       "vintra: --start: no function 'nope'\n"
       "vintra: --start: no function 'd'\n"},
      {1,
       {"printf"},
       "A.C         :printf\n"
       "A.C         :|_c \n"
       "A.C         :  |_main \n"
       "            :    \n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    tree_options options;
    options.reverse = c.reverse;
    options.start = c.start;
    const drawn d = draw(options);
    EXPECT_EQ(d.out, section(79, c.body));
    EXPECT_EQ(d.err, c.err);
    EXPECT_EQ(d.status, c.err.empty() ? 0 : 2);
  }
}

TEST_F(CallTreeTest, AMillionLinesGetOneNoteUnlessBrief) {
  // A chain of 18 diamonds: f<i> calls g<i> and h<i>, which both call
  // f<i+1>, so the whole tree doubles at each step: 1.3 million lines.
  const int a_c = add_module("A.C");
  const int steps = 18;
  int line = 1;
  for (int i = 0; i < steps; ++i) {
    const std::string next = " f" + std::to_string(i + 1) + " 1";
    define(i == 0 ? "main" : "f" + std::to_string(i), a_c, line++,
           " g" + std::to_string(i) + " 1 h" + std::to_string(i) + " 1");
    define("g" + std::to_string(i), a_c, line++, next);
    define("h" + std::to_string(i), a_c, line++, next);
  }
  define("f" + std::to_string(steps), a_c, line++, "");
  std::fclose(out);
  out = std::fopen("/dev/null", "w");
  ASSERT_NE(out, nullptr);
  for (int brief : {0, 1}) {
    SCOPED_TRACE(brief);
    tree_options options;
    options.brief = brief;
    const std::string err = draw(options).err;
    // Counted first: a note on every line would be a long text to show.
    ASSERT_EQ(std::count(err.begin(), err.end(), '\n'), brief ? 0 : 1);
    if (!brief) {
      EXPECT_EQ(err,
                "vintra: the call tree has passed 1000000 lines; --brief or "
                "--depth=N keeps it short\n");
    }
  }
}

}  // namespace
}  // namespace vintra
