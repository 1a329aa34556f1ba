#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vintra {
namespace {

struct parsed {
  option_state opts;
  int arg_index = 1;
  parse_result result = parse_result::run;
  int argc = 0;
};

// Parses "vintra" followed by the given arguments.
parsed parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"vintra"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  parsed p;
  p.argc = static_cast<int>(argv.size());
  p.result = parse_options(p.argc, argv.data(), p.arg_index, p.opts);
  return p;
}

// Every field of the option state, for whole-state comparisons.
std::string describe(const option_state& o) {
  std::string s = "xref=" + std::to_string(o.list_xref) +
                  " summary=" + std::to_string(o.list_summary) +
                  " tree=" + std::to_string(o.list_tree) +
                  " learn=" + std::to_string(o.learn_mode) +
                  " width=" + std::to_string(o.line_width) + " format=[" +
                  o.format_string +
                  "] angle=" + std::to_string(o.xref_angle_includes) +
                  " quote=" + std::to_string(o.xref_quote_includes) +
                  " undefined=" + std::to_string(o.list_undefined) + " paths=";
  for (std::size_t i = 1; i < o.include_paths.size(); ++i)
    s += "[" + o.include_paths[i] + "]";
  return s;
}

option_state with(void (*set)(option_state&)) {
  option_state o;
  set(o);
  return o;
}

TEST(ParseOptions, Table) {
  const std::string long_format(100, 'f');
  struct Case {
    std::vector<std::string> args;
    option_state expected;
    int arg_index;
  } cases[] = {
      {{}, {}, 1},
      {{"a.c"}, {}, 1},
      {{"-x", "a.c"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-X"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-xt"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-x", "-t"},
       with([](option_state& o) {
         o.list_xref = o.list_summary = o.list_tree = 0;
       }),
       3},
      {{"-s", "-x"},
       with([](option_state& o) { o.list_xref = o.list_tree = 0; }),
       3},
      {{"-t"},
       with([](option_state& o) { o.list_xref = o.list_summary = 0; }),
       2},
      {{"-l"}, with([](option_state& o) { o.learn_mode = 1; }), 2},
      {{"-n"}, with([](option_state& o) { o.xref_quote_includes = 0; }), 2},
      {{"-o"}, with([](option_state& o) { o.list_undefined = 1; }), 2},
      {{"-w", "-W"}, with([](option_state& o) { o.line_width = 131; }), 3},
      {{"-", "-q", "-7", "-?", "a.c"}, {}, 5},
      {{"--helpme", "a.c"}, {}, 2},
      {{"a.c", "-x"}, {}, 1},
      {{"-i"}, with([](option_state& o) { o.xref_angle_includes = 1; }), 2},
      {{"-I", "a.c"},
       with([](option_state& o) { o.xref_angle_includes = 1; }),
       2},
      {{"-ix", "a.c"},
       with([](option_state& o) { o.xref_angle_includes = 1; }),
       2},
      {{"-ip", "a;;b"},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         o.include_paths = {"", "a", "", "b"};
       }),
       3},
      {{"-iP", "a;"},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         o.include_paths = {"", "a", ""};
       }),
       3},
      {{"-Ip", "inc/", "x.c"},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         o.include_paths = {"", "inc/"};
       }),
       3},
      {{"-ip", ""},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         o.include_paths = {"", ""};
       }),
       3},
      {{"-ip", "a;b", "-i"},
       with([](option_state& o) { o.xref_angle_includes = 1; }),
       4},
      {{"-ip", "a;b", "-ip", "c"},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         o.include_paths = {"", "c"};
       }),
       5},
      {{"-f", "-x"}, with([](option_state& o) { o.format_string = "-x"; }), 3},
      {{"-F", "\\f\\n", "-f", "second", "a.c"},
       with([](option_state& o) { o.format_string = "second"; }),
       5},
      {{"-f", long_format},
       with([](option_state& o) { o.format_string = std::string(79, 'f'); }),
       3},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const parsed p = parse(c.args);
    EXPECT_EQ(p.result, parse_result::run);
    EXPECT_EQ(describe(p.opts), describe(c.expected));
    EXPECT_EQ(p.arg_index, c.arg_index);
  }
}

TEST(ParseOptions, IncludePathListKeepsNineteen) {
  std::string many;
  for (int i = 1; i <= 25; ++i)
    many += (i > 1 ? ";p" : "p") + std::to_string(i);
  std::string nineteen_and_end;
  for (int i = 1; i <= 19; ++i)
    nineteen_and_end += "p" + std::to_string(i) + ";";
  nineteen_and_end += "rest";
  std::vector<std::string> expected = {""};
  for (int i = 1; i <= 19; ++i) expected.push_back("p" + std::to_string(i));

  for (const std::string& arg : {many, nineteen_and_end}) {
    SCOPED_TRACE(arg);
    const parsed p = parse({"-ip", arg, "a.c"});
    EXPECT_EQ(p.opts.include_paths, expected);
    EXPECT_EQ(p.arg_index, 3);
  }
}

TEST(ParseOptions, OptionWithoutItsArgumentEndsParsing) {
  for (const char* opt : {"-f", "-ip"}) {
    SCOPED_TRACE(opt);
    const parsed p = parse({"-x", opt});
    EXPECT_EQ(p.result, parse_result::run);
    EXPECT_GE(p.arg_index, p.argc);
    EXPECT_EQ(p.opts.list_tree, 0);
    EXPECT_EQ(p.opts.format_string, "");
    EXPECT_EQ(p.opts.include_paths, std::vector<std::string>{""});
  }
}

TEST(ParseOptions, HelpAndVersionOnlyWhereAnOptionMayStand) {
  EXPECT_EQ(parse({"--help"}).result, parse_result::help);
  EXPECT_EQ(parse({"-x", "--version", "a.c"}).result, parse_result::version);
  EXPECT_EQ(parse({"--version", "--help"}).result, parse_result::version);
  // As the argument of -f it is text, after a file it is a file.
  const parsed f = parse({"-f", "--help", "a.c"});
  EXPECT_EQ(f.result, parse_result::run);
  EXPECT_EQ(f.opts.format_string, "--help");
  const parsed file = parse({"a.c", "--help"});
  EXPECT_EQ(file.result, parse_result::run);
  EXPECT_EQ(file.arg_index, 1);
}

}  // namespace
}  // namespace vintra
