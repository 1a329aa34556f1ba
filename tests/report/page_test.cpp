// Page layout, the users lists, the global variables section and the
// function summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace vintra {
namespace {

using testing_util::report_test;
using testing_util::split_lines;

// Adds nothing to the fixture; these tests call the page writers directly and read back their
// output from memory.
class PageTest : public report_test {};

TEST_F(PageTest, RuleIsOneShorterThanTheWidth) {
  struct {
    int width;
    char c;
    std::size_t length;
  } const cases[] = {{79, '=', 78}, {131, '-', 130}, {79, '-', 78}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    print_rule(out, c.width, c.c);
    EXPECT_EQ(take_output(), std::string(c.length, c.c) + "\n");
  }
}

TEST_F(PageTest, PageHeader) {
  print_page_header(out, print_date, 79);
  EXPECT_EQ(take_output(),
            "       Vintra C cross ref utility v3.0a.\n"
            "                      Printed on: Mon Jan 01 09:05:03 2024\n"
            "\n");
  print_page_header(out, print_date, 131);
  // The wide page shifts the whole header right by 26 spaces, which is (131 - 79) / 2.
  const std::string indent(26, ' ');
  EXPECT_EQ(take_output(),
            indent + "       Vintra C cross ref utility v3.0a.\n" + indent +
                "                      Printed on: Mon Jan 01 09:05:03 2024\n"
                "\n");
}

TEST_F(PageTest, SectionTitlesAreCentred) {
  const char* const titles[] = {
      "G L O B A L  V A R I A B L E S / C O N S T A N T S",
      "F U N C T I O N  S U M M A R Y",
      "F U N C T I O N S",
      "S O U R C E  F I L E  S U M M A R Y",
  };
  // title indexes titles and is passed to print_section_title as the section number. spaces is
  // (width - title length) / 2, rounded down: the 50-character globals title at 79 gives 29 / 2,
  // which is 14.
  struct {
    int title;
    int width;
    std::size_t spaces;
  } const cases[] = {{0, 79, 14},  {1, 79, 24},  {2, 79, 31},  {3, 79, 22},
                     {0, 131, 40}, {1, 131, 50}, {2, 131, 57}, {3, 131, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.title) + " at " + std::to_string(c.width));
    print_section_title(out, print_date, c.title, c.width);
    EXPECT_EQ(take_output(), header(c.width) + std::string(c.spaces, ' ') +
                                 titles[c.title] + "\n" + rule(c.width, '='));
  }
}

class UsersTest : public report_test {
 protected:
  void SetUp() override {
    report_test::SetUp();
    // These get indexes 1 and 2 because the fixture's module_names already holds "[unknown]" at
    // index 0.
    add_module("A.C");  // 1
    add_module("H.H");  // 2
  }

  // The globals section as a full listing prints it.
  void print_globals(int width) {
    listing_sections(out, view(), width, 1).print_globals();
  }

  // The users list of a global that has these lines and no other global:
  // its entry in the globals section after "     <name> [int]     ", which
  // is where the list starts (at column name.size() + 16).
  std::string users_list(const std::vector<line_ref>& lines, int width,
                         const std::string& name = "g") {
    // Clearing first leaves this global as the only entry. Type 1 prints as [int], so the list
    // begins after 5 + name + 11 characters.
    syms.globals_root.clear();
    syms.globals_root[name] = {1, {lines.begin(), lines.end()}};
    print_globals(width);
    const std::string section = take_output();
    const std::string head =
        header(width) + std::string(width == 79 ? 14 : 40, ' ') +
        "G L O B A L  V A R I A B L E S / C O N S T A N T S\n" +
        rule(width, '=') + "     " + name + " [int]     ";
    const std::string tail = "\n" + rule(width, '-') + "\f\n";
    EXPECT_EQ(section.substr(0, head.size()), head);
    EXPECT_TRUE(section.ends_with(tail));
    // If the section is shorter than the expected head and tail, the substr below could start past
    // the end. The whole text is returned instead, and the EXPECTs above already report the
    // mismatch.
    if (section.size() < head.size() + tail.size()) return section;
    return section.substr(head.size(),
                          section.size() - head.size() - tail.size());
  }
};

TEST_F(UsersTest, AGroupPerRunOfOneModule) {
  // A heading is printed each time the module changes from one reference to the next, so A.C
  // appears twice. References are not merged by module.
  EXPECT_EQ(users_list({{10, 1}, {3, 2}, {40, 1}}, 79),
            "\n        {A.C         }  10    "
            "\n        {H.H         }  3     "
            "\n        {A.C         }  40    ");
  EXPECT_EQ(users_list({{10, 1}, {12, 1}, {3, 2}, {4, 2}}, 131),
            "\n        {A.C         }  10    12    "
            "\n        {H.H         }  3     4     ");
}

TEST_F(UsersTest, WrapsAtTheWidth) {
  struct {
    int width;
    int count;
    // A heading takes 24 columns and each number 6, and a line holds at most width - 1. At 79 that
    // is 24 + 9 * 6 = 78, so a tenth number wraps. At 131 it is 24 + 17 * 6 = 126, and an
    // eighteenth would reach 132.
    std::vector<int> per_line;
  } const cases[] = {
      {79, 9, {9}},    {79, 10, {9, 1}},   {79, 19, {9, 9, 1}},
      {131, 17, {17}}, {131, 18, {17, 1}}, {131, 35, {17, 17, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.width));
    std::vector<line_ref> lines;
    // The line numbers start at 101, so every number has three digits and pads to the same 6
    // columns.
    for (int i = 1; i <= c.count; ++i) lines.push_back({100 + i, 1});
    const std::vector<std::string> out =
        split_lines(users_list(lines, c.width));
    ASSERT_EQ(out.size(), c.per_line.size() + 1);
    EXPECT_EQ(out[0], "");
    int next = 101;
    for (std::size_t i = 0; i < c.per_line.size(); ++i) {
      std::string expected =
          i == 0 ? "        {A.C         }  " : std::string(24, ' ');
      for (int n = 0; n < c.per_line[i]; ++n)
        expected += std::to_string(next++) + "   ";
      EXPECT_EQ(out[i + 1], expected) << "line " << i;
      EXPECT_LE(out[i + 1].size(), static_cast<std::size_t>(c.width - 1));
    }
  }
}

TEST_F(UsersTest, EveryListStartsWithAHeadingAlsoInModuleThousand) {
  // Module indexes run past 1000 on big trees: a list whose first
  // reference lies in module 1000 gets its heading like any other.
  for (int i = 3; i <= 1000; ++i) add_module("M" + std::to_string(i));
  // module_names must hold an entry at index 1000 for users_list to name M1000.
  ASSERT_EQ(module_names[1000], "M1000");
  EXPECT_EQ(users_list({{5, 1000}, {6, 1000}, {7, 1}}, 79),
            "\n        {M1000       }  5     6     "
            "\n        {A.C         }  7     ");
  // From a start column near the width (76, after a name of 60) the
  // heading still comes first.
  EXPECT_EQ(users_list({{5, 1000}}, 79, std::string(60, 'n')),
            "\n        {M1000       }  5     ");
}

// Type 0 prints [unknown], 1 prints [int] and 9 prints [struct]. The expected order Zero, count,
// p->next is byte order, with uppercase first.
TEST_F(UsersTest, GlobalsSection) {
  syms.globals_root["p->next"] = {9, {{5, 1}}};
  syms.globals_root["count"] = {1, {{3, 1}, {7, 1}, {2, 2}}};
  syms.globals_root["Zero"] = {0, {{1, 2}}};
  print_globals(79);
  EXPECT_EQ(take_output(),
            header(79) + std::string(14, ' ') +
                "G L O B A L  V A R I A B L E S / C O N S T A N T S\n" +
                rule(79, '=') +
                "     Zero [unknown]     \n"
                "        {H.H         }  1     \n"
                "     count [int]     \n"
                "        {A.C         }  3     7     \n"
                "        {H.H         }  2     \n"
                "     p->next [struct]     \n"
                "        {A.C         }  5     \n" +
                rule(79, '-') + "\f\n");
}

TEST_F(UsersTest, EmptySections) {
  // An empty section still prints its header, title and opening rule, then goes straight to the
  // closing rule and form feed.
  print_globals(131);
  EXPECT_EQ(take_output(),
            header(131) + std::string(40, ' ') +
                "G L O B A L  V A R I A B L E S / C O N S T A N T S\n" +
                rule(131, '=') + rule(131, '-') + "\f\n");
  print_function_summary(out, view(), 79);
  EXPECT_EQ(take_output(), header(79) + std::string(24, ' ') +
                               "F U N C T I O N  S U M M A R Y\n" +
                               rule(79, '=') +
                               "    Module       :   Origin   :  Function\n" +
                               rule(79, '-') + rule(79, '-') + "\f\n");
}

TEST_F(UsersTest, FunctionSummary) {
  add_module("A_VERY_LONG_NAME.C");  // 3: longer than the field
  // Type 11 prints void and 2 prints char. Lines -1 and 0 both print [NONE] as the origin, and
  // module 0 prints [unknown].
  add_func("show", 1, -1, 11);
  add_func("printf", 0, 0);
  add_func("main", 1, 1);
  add_func("add", 1, 10, 2);
  // The module field is 12 wide. The 18-character name overflows it rather than being cut, which
  // pushes that row's columns right. Big sorts before add because uppercase comes first.
  add_func("Big", 3, 32767);
  print_function_summary(out, view(), 79);
  EXPECT_EQ(take_output(),
            header(79) + std::string(24, ' ') +
                "F U N C T I O N  S U M M A R Y\n" + rule(79, '=') +
                "    Module       :   Origin   :  Function\n" + rule(79, '-') +
                "{A_VERY_LONG_NAME.C}   :    32767   :   Big()  [int]\n"
                "{A.C         }   :    10      :   add()  [char]\n"
                "{A.C         }   :    1       :   main()  [int]\n"
                "{[unknown]   }   :   [NONE]   :   printf()  [int]\n"
                "{A.C         }   :   [NONE]   :   show()  [void]\n" +
                rule(79, '-') + "\f\n");
}

}  // namespace
}  // namespace vintra
