/*
 * Tests parse_options against tables of command lines, each parsed as if given after the program's
 * name. parse builds the argv array, calls parse_options once, and keeps what it returns: the
 * result, the error text, the index of the first argument not taken and argc. describe flattens an
 * option state into one string, so one comparison checks a whole row and shows every field that
 * differs. with and small lambdas build each expected state from the defaults, changing only the
 * fields the row is about.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vintra {
namespace {

// What one parse_options call gives back; arg_index starts at 1, past the program name, and the
// call leaves it at the first argument it did not take as an option.
struct parsed {
  option_state opts;
  int arg_index = 1;
  parse_result result = parse_result::run;
  std::string error;
  int argc = 0;
};

// Parses "vintra" followed by the given arguments.
parsed parse(const std::vector<std::string>& args) {
  // argv[0] is the program name, as on a real command line, so the arguments under test begin at
  // index 1.
  std::vector<const char*> argv = {"vintra"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  parsed p;
  // argc is kept so a test can check that parsing ran past the last argument.
  p.argc = static_cast<int>(argv.size());
  p.result = parse_options(p.argc, argv.data(), p.arg_index, p.opts, p.error);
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
                  " undefined=" + std::to_string(o.list_undefined) +
                  " words=[" + o.words_file + "] paths=";
  // Entry 0 of include_paths is left out, so only entries from 1 on are compared; the tables still
  // write "" for entry 0.
  for (std::size_t i = 1; i < o.include_paths.size(); ++i)
    s += "[" + o.include_paths[i] + "]";
  s += " recursive=" + std::to_string(o.recursive) + " files_from=";
  for (const std::string& f : o.files_from) s += "[" + f + "]";
  s += " brief=" + std::to_string(o.tree_brief) +
       " depth=" + std::to_string(o.tree_depth) + " start=";
  for (const std::string& f : o.tree_start) s += "[" + f + "]";
  s += " reverse=" + std::to_string(o.tree_reverse);
  s += " format=" + std::to_string(static_cast<int>(o.format));
  return s;
}

// Only a lambda without captures converts to this function pointer, which is why no row's setter
// captures anything.
option_state with(void (*set)(option_state&)) {
  option_state o;
  set(o);
  return o;
}

// Arguments that parse, the option state they give, and the index of the
// first argument that is not an option.
struct run_case {
  std::vector<std::string> args;
  option_state expected;
  int arg_index;
};

template <std::size_t N>
void check_runs(const run_case (&cases)[N]) {
  for (const run_case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const parsed p = parse(c.args);
    EXPECT_EQ(p.result, parse_result::run);
    EXPECT_EQ(p.error, "");
    // Comparing the flattened strings, not field by field, makes a failing row print its whole
    // state beside the expected one.
    EXPECT_EQ(describe(p.opts), describe(c.expected));
    EXPECT_EQ(p.arg_index, c.arg_index);
  }
}

TEST(ParseOptions, Table) {
  // One hundred characters for -f; the row that uses it expects only the first 79 to be kept.
  const std::string long_format(100, 'f');
  const run_case cases[] = {
      {{}, {}, 1},
      {{"a.c"}, {}, 1},
      {{"-x", "a.c"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-X"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-xt"}, with([](option_state& o) { o.list_tree = 0; }), 2},
      {{"-x", "-t"},
       with([](option_state& o) {
         // -x clears only list_tree and -t clears list_xref and list_summary, so together they
         // leave no listing on; "-xt" above counts as -x alone, as "-ix" below counts as -i.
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
      {{"a.c", "-x"}, {}, 1},
      {{"a.c", "--bogus"}, {}, 1},
      {{"-i"}, with([](option_state& o) { o.xref_angle_includes = 1; }), 2},
      {{"-I", "a.c"},
       with([](option_state& o) { o.xref_angle_includes = 1; }),
       2},
      {{"-ix", "a.c"},
       with([](option_state& o) { o.xref_angle_includes = 1; }),
       2},
      {{"-ip", "a;;b"},
       with([](option_state& o) {
         // -ip takes the next argument and splits it at each ';', keeping empty pieces, after an
         // empty entry 0: "a;;b" gives "", "a", "", "b". The p may also be upper case.
         o.xref_angle_includes = 1;
         o.include_paths = {"", "a", "", "b"};
       }),
       3},
      {{"-iP", "a;"},
       with([](option_state& o) {
         o.xref_angle_includes = 1;
         // A trailing ';' leaves an empty last piece: "a;" gives "", "a", "".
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
         // A second -ip replaces the first list rather than adding to it, and the row above shows
         // that a later plain -i puts the list back to its default.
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
  check_runs(cases);
}

TEST(ParseOptions, LongOptionsTakeTheirValueInEitherForm) {
  // The state for a given word file, with list_tree left on unless a row passes 0 for the -x or -X
  // it also holds.
  const auto words = [](const char* file, int list_tree = 1) {
    option_state o;
    o.words_file = file;
    o.list_tree = list_tree;
    return o;
  };
  const run_case cases[] = {
      {{"--words=w.txt", "a.c"}, words("w.txt"), 2},
      {{"--words", "w.txt", "a.c"}, words("w.txt"), 3},
      {{"--words=a=b"}, words("a=b"), 2},
      // The value is the next argument whatever it begins with.
      {{"--words", "-x", "a.c"}, words("-x"), 3},
      {{"-x", "--words=a", "--words", "b", "a.c"}, words("b", 0), 5},
      {{"--words=w", "-X", "a.c"}, words("w", 0), 3},
      // "--" ends the options.
      {{"--", "-x", "a.c"}, {}, 2},
      {{"-x", "--", "--words=w"}, words("", 0), 3},
      {{"--format=json", "a.c"},
       with([](option_state& o) { o.format = output_format::json; }),
       2},
      {{"--format", "dot", "--format=report", "a.c"}, {}, 4},
      {{"--format", "dot", "-x"},
       with([](option_state& o) {
         // --format keeps the last value given, here dot, and -x after it still clears list_tree;
         // the row above ends on report, which is the default.
         o.format = output_format::dot;
         o.list_tree = 0;
       }),
       4},
      // --start gathers its names in order; the others take the last.
      {{"--start=b", "--start", "a", "--depth=3", "--depth", "0", "a.c"},
       with([](option_state& o) {
         // Both forms of --start append, giving b then a, while --depth keeps its last value, and
         // 0 is a valid depth.
         o.tree_start = {"b", "a"};
         o.tree_depth = 0;
       }),
       7},
      {{"--brief", "--reverse", "--depth=2147483647"},
       with([](option_state& o) {
         o.tree_brief = o.tree_reverse = 1;
         o.tree_depth = 2147483647;
       }),
       4},
  };
  check_runs(cases);
}

TEST(ParseOptions, FileAndCallTreeOptions) {
  // The rows mix both long forms; "--depth 12 --depth=007" shows that leading zeros are accepted
  // and that the last value wins.
  const run_case cases[] = {
      {{"--recursive", "src"},
       with([](option_state& o) { o.recursive = 1; }),
       2},
      {{"--files-from=-", "--files-from", "list.txt", "a.c"},
       with([](option_state& o) {
         // --files-from gathers its values in order, as --start does, with "-" kept as written.
         o.files_from = {"-", "list.txt"};
       }),
       4},
      {{"--brief", "--reverse"},
       with([](option_state& o) { o.tree_brief = o.tree_reverse = 1; }),
       3},
      {{"--depth=0"}, with([](option_state& o) { o.tree_depth = 0; }), 2},
      {{"--depth", "12", "--depth=007"},
       with([](option_state& o) { o.tree_depth = 7; }),
       4},
      {{"--depth=2147483647"},
       with([](option_state& o) { o.tree_depth = 2147483647; }),
       2},
      // The roots in the order given, a name given twice kept twice.
      {{"--start=parse", "--start", "main", "--start=parse", "a.c"},
       with([](option_state& o) {
         o.tree_start = {"parse", "main", "parse"};
       }),
       5},
      {{"-t", "--brief", "--depth=3", "--start=f", "--reverse", "-w", "a.c"},
       with([](option_state& o) {
         // Short and long options mix in one command line: -t and -w keep their meanings, and the
         // first file, a.c, is at index 7.
         o.list_xref = o.list_summary = 0;
         o.line_width = 131;
         o.tree_brief = o.tree_reverse = 1;
         o.tree_depth = 3;
         o.tree_start = {"f"};
       }),
       7},
  };
  check_runs(cases);
}

TEST(ParseOptions, BadLongOptionsAreRefusedWithTheReason) {
  // Each row must end parsing with bad_option and exactly this message; an unknown option is
  // quoted as written, =value included, while a bad value names the option alone.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus", "a.c"}, "unrecognized option '--bogus'"},
      {{"--helpme"}, "unrecognized option '--helpme'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      // Names are whole and case-sensitive.
      {{"--word=w"}, "unrecognized option '--word=w'"},
      {{"--WORDS=w"}, "unrecognized option '--WORDS=w'"},
      {{"---words=w"}, "unrecognized option '---words=w'"},
      {{"--=w"}, "unrecognized option '--=w'"},
      {{"-x", "--words"}, "option '--words' requires a value"},
      {{"--words=", "a.c"}, "option '--words' requires a value"},
      {{"--words", "", "a.c"}, "option '--words' requires a value"},
      {{"--help=yes"}, "option '--help' doesn't allow a value"},
      {{"--version="}, "option '--version' doesn't allow a value"},
      {{"--brief=1"}, "option '--brief' doesn't allow a value"},
      {{"--recursive=yes"}, "option '--recursive' doesn't allow a value"},
      {{"--start"}, "option '--start' requires a value"},
      {{"--start="}, "option '--start' requires a value"},
      {{"--depth="}, "option '--depth' requires a value"},
      {{"--files-from="}, "option '--files-from' requires a value"},
      {{"--depth=x"},
       "invalid value 'x' for option '--depth': not a whole number of 0 or "
       "more"},
      {{"--depth", "-1"},
       "invalid value '-1' for option '--depth': not a whole number of 0 or "
       "more"},
      {{"--depth=+2"},
       "invalid value '+2' for option '--depth': not a whole number of 0 or "
       "more"},
      {{"--depth=1.5"},
       "invalid value '1.5' for option '--depth': not a whole number of 0 or "
       "more"},
      {{"--depth=2147483648"},
       "invalid value '2147483648' for option '--depth': too large"},
      {{"--depth=99999999999999999999999"},
       "invalid value '99999999999999999999999' for option '--depth': too "
       "large"},
      {{"--Brief"}, "unrecognized option '--Brief'"},
      {{"--files_from=x"}, "unrecognized option '--files_from=x'"},
      {{"--format=xml", "a.c"},
       "invalid value 'xml' for option '--format': expected report, json or "
       "dot"},
      {{"--format", "JSON"},
       "invalid value 'JSON' for option '--format': expected report, json or "
       "dot"},
      {{"--format"}, "option '--format' requires a value"},
      {{"--depth= 1"},
       "invalid value ' 1' for option '--depth': not a whole number of 0 or "
       "more"},
      {{"--depth=1x"},
       "invalid value '1x' for option '--depth': not a whole number of 0 or "
       "more"},
      // Parsing stops at the first bad option, before a later --help.
      {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const parsed p = parse(c.args);
    EXPECT_EQ(p.result, parse_result::bad_option);
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(ParseOptions, IncludePathListKeepsNineteen) {
  std::string many;
  for (int i = 1; i <= 25; ++i)
    many += (i > 1 ? ";p" : "p") + std::to_string(i);
  std::string nineteen_and_end;
  // "p1;...;p19;rest" has a twentieth piece only as the text after its last ';'.
  for (int i = 1; i <= 19; ++i)
    nineteen_and_end += "p" + std::to_string(i) + ";";
  nineteen_and_end += "rest";
  std::vector<std::string> expected = {""};
  for (int i = 1; i <= 19; ++i) expected.push_back("p" + std::to_string(i));

  // Both give entry 0 and p1 to p19 only, and in both the whole argument is taken, which leaves
  // a.c at index 3.
  for (const std::string& arg : {many, nineteen_and_end}) {
    SCOPED_TRACE(arg);
    const parsed p = parse({"-ip", arg, "a.c"});
    EXPECT_EQ(p.opts.include_paths, expected);
    EXPECT_EQ(p.arg_index, 3);
  }
}

// An option that needs an argument, given last, ends parsing without an error: its own setting is
// never made, but the -x before it has already cleared list_tree.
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
  // -h, -H and --help all ask for help wherever an option may stand; when --version comes first it
  // wins over a later --help.
  EXPECT_EQ(parse({"--help"}).result, parse_result::help);
  EXPECT_EQ(parse({"-h"}).result, parse_result::help);
  EXPECT_EQ(parse({"-x", "-H", "a.c"}).result, parse_result::help);
  // Help given before a bad option wins, while a bad option given before --help is reported, as
  // the error table shows.
  EXPECT_EQ(parse({"-h", "--bogus"}).result, parse_result::help);
  // -f takes the next argument as its text even when it looks like -h.
  EXPECT_EQ(parse({"-f", "-h", "a.c"}).opts.format_string, "-h");
  EXPECT_EQ(parse({"-x", "--version", "a.c"}).result, parse_result::version);
  EXPECT_EQ(parse({"--version", "--help"}).result, parse_result::version);
  EXPECT_EQ(parse({"--help", "--bogus"}).result, parse_result::help);
  EXPECT_EQ(parse({"--words=w", "--help"}).result, parse_result::help);
  // As the argument of -f it is text, after a file it is a file.
  const parsed f = parse({"-f", "--help", "a.c"});
  EXPECT_EQ(f.result, parse_result::run);
  EXPECT_EQ(f.opts.format_string, "--help");
  // After the first file nothing is an option, so --help is just another file and arg_index stays
  // 1.
  const parsed file = parse({"a.c", "--help"});
  EXPECT_EQ(file.result, parse_result::run);
  EXPECT_EQ(file.arg_index, 1);
}

}  // namespace
}  // namespace vintra
