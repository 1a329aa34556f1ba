// The call tree, drawn from hand-written calls parts of the record file.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vintra
