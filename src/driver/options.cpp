/*
 * Turns the command line into option_state. parse_options walks the arguments from arg_index while
 * they begin with '-'. A single-letter option is chosen by its second character alone, in either
 * case, and sets flags or reads the next argument. A "--" option is looked up by exact name in
 * kLongOptions and applied through that entry's function, with the value taken from after '=' or
 * from the next argument. Parsing stops at the first argument without a leading '-' or just after
 * "--", leaving arg_index on the first file specification; help, version or a refused option end
 * it early, with error filled in for the last.
 */
#include "driver/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace vintra {

namespace {

// The number of paths -ip may add after entry 0, which is kept for the source file's own
// directory.
constexpr std::size_t kMaxIncludePaths = 19;
// A -f string longer than this is cut to its first 79 characters.
constexpr std::size_t kMaxFormatLength = 79;

// Splits an -ip argument at ';' into at most 19 paths; text after the 19th
// path's ';' is not used. Empty paths count.
void split_include_paths(const char* text, option_state& opts) {
  // Keeping only entry 0 drops the paths set by any earlier -i or -ip. For example, "a/;b/" gives
  // "", "a/", "b/", and "a/;" gives "", "a/", "" because the empty text after the last ';' is
  // still a path.
  opts.include_paths.resize(1);
  const char* start = text;
  // size() - 1 counts the paths added so far. Once 19 are in, the loop ends even if ';' separators
  // remain.
  while (opts.include_paths.size() - 1 < kMaxIncludePaths) {
    const char* semi = std::strchr(start, ';');
    if (semi == nullptr) {
      opts.include_paths.emplace_back(start);
      break;
    }
    opts.include_paths.emplace_back(start, semi);
    start = semi + 1;
  }
}

// A long option: "--name", or for one that takes a value "--name=value" or
// "--name value" (the next argument, whatever it begins with). apply sets
// the option state from the value (empty for an option without one) and
// returns nullptr, or the reason why it refuses the value. An option that
// ends parsing (--help, --version) says so through result.
struct long_option {
  std::string_view name;
  bool takes_value;
  const char* (*apply)(option_state& opts, parse_result& result,
                       const char* value);
};

// --depth's value: a decimal number from 0 to INT_MAX, digits only.
const char* set_tree_depth(option_state& opts, parse_result&,
                           const char* value) {
  // depth is kept wider than int so that it can be compared with INT_MAX before narrowing. Each
  // step adds one digit and returns as soon as the limit is passed, so it cannot overflow. An
  // empty value never gets here, because parse_long_option refuses it first.
  long long depth = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return "not a whole number of 0 or more";
    depth = depth * 10 + (*p - '0');
    if (depth > INT_MAX) return "too large";
  }
  opts.tree_depth = static_cast<int>(depth);
  return nullptr;
}

// Entries are matched by exact name in a linear search. Only help and version change the parse
// result; every other entry writes option_state.
constexpr long_option kLongOptions[] = {
    {"help", false,
     [](option_state&, parse_result& result, const char*) -> const char* {
       result = parse_result::help;
       return nullptr;
     }},
    {"version", false,
     [](option_state&, parse_result& result, const char*) -> const char* {
       result = parse_result::version;
       return nullptr;
     }},
    {"words", true,
     [](option_state& opts, parse_result&, const char* value) -> const char* {
       opts.words_file = value;
       return nullptr;
     }},
    {"recursive", false,
     [](option_state& opts, parse_result&, const char*) -> const char* {
       opts.recursive = 1;
       return nullptr;
     }},
    {"files-from", true,
     [](option_state& opts, parse_result&, const char* value) -> const char* {
       opts.files_from.emplace_back(value);
       return nullptr;
     }},
    {"format", true,
     [](option_state& opts, parse_result&, const char* value) -> const char* {
       const std::string_view v = value;
       if (v == "report")
         opts.format = output_format::report;
       else if (v == "json")
         opts.format = output_format::json;
       else if (v == "dot")
         opts.format = output_format::dot;
       else
         return "expected report, json or dot";
       return nullptr;
     }},
    {"brief", false,
     [](option_state& opts, parse_result&, const char*) -> const char* {
       opts.tree_brief = 1;
       return nullptr;
     }},
    {"depth", true, set_tree_depth},
    {"start", true,
     [](option_state& opts, parse_result&, const char* value) -> const char* {
       opts.tree_start.emplace_back(value);
       return nullptr;
     }},
    {"reverse", false,
     [](option_state& opts, parse_result&, const char*) -> const char* {
       opts.tree_reverse = 1;
       return nullptr;
     }},
};

// Parses the long option at argv[arg_index], which begins with "--"; a value
// given as the next argument moves arg_index onto it.
parse_result parse_long_option(int argc, const char* const* argv,
                               int& arg_index, option_state& opts,
                               std::string& error) {
  // For "--depth=3", equals is 7 and name is substr(2, 5), "depth". Without '=', name is
  // everything after the "--".
  const std::string_view arg = argv[arg_index];
  const std::size_t equals = arg.find('=');
  const std::string_view name =
      arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
  const long_option* option = nullptr;
  // There is no prefix matching, so "--dep" is reported as unrecognized.
  for (const long_option& o : kLongOptions)
    if (o.name == name) option = &o;
  if (option == nullptr) {
    error = "unrecognized option '" + std::string(arg) + "'";
    return parse_result::bad_option;
  }
  const std::string option_name = "--" + std::string(name);
  const char* value = "";
  // An option that takes no value is refused whenever '=' is present, even with nothing after it,
  // as in "--help=".
  if (!option->takes_value) {
    if (equals != arg.npos) {
      error = "option '" + option_name + "' doesn't allow a value";
      return parse_result::bad_option;
    }
  } else if (equals != arg.npos) {
    value = argv[arg_index] + equals + 1;
  } else if (arg_index + 1 < argc) {
    value = argv[++arg_index];
  }
  // Refuses both "--words=" and a value-taking option given as the last argument.
  if (option->takes_value && value[0] == '\0') {
    error = "option '" + option_name + "' requires a value";
    return parse_result::bad_option;
  }
  // result starts as run so that the caller goes on parsing, unless an entry such as help or
  // version replaces it.
  parse_result result = parse_result::run;
  if (const char* reason = option->apply(opts, result, value)) {
    error = "invalid value '" + std::string(value) + "' for option '" +
            option_name + "': " + reason;
    return parse_result::bad_option;
  }
  return result;
}

}  // namespace

parse_result parse_options(int argc, const char* const* argv, int& arg_index,
                           option_state& opts, std::string& error) {
  // An argument that does not start with '-' ends the options without being consumed.
  while (arg_index < argc && argv[arg_index][0] == '-') {
    const char* arg = argv[arg_index];
    if (arg[1] == '-') {
      // "--" alone ends the options: what follows is file specifications.
      if (arg[2] == '\0') {
        ++arg_index;
        break;
      }
      const parse_result r =
          parse_long_option(argc, argv, arg_index, opts, error);
      // help, version and bad_option are returned at once, leaving arg_index on the option or on
      // the value it took.
      if (r != parse_result::run) return r;
      ++arg_index;
      continue;
    }
    // Only arg[1] is looked at, so "-xyz" acts as -x and "-X" as -x; the cast keeps tolower
    // defined for negative chars.
    switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
      case 'h':
        // Returns before arg_index advances, so later arguments are never parsed.
        return parse_result::help;
      case 'f':
        // -f consumes the following argument as the format string; if there is none, format_string
        // is left unchanged.
        ++arg_index;
        if (arg_index < argc) {
          opts.format_string = argv[arg_index];
          if (opts.format_string.size() > kMaxFormatLength)
            opts.format_string.resize(kMaxFormatLength);
        }
        break;
      case 'i':
        // Both -i and -ip turn on following <...> headers and reset the search paths to entry 0
        // alone. Only "-ip" (either case for 'p') also takes the next argument as the
        // ';'-separated path list.
        opts.xref_angle_includes = 1;
        opts.include_paths.resize(1);
        if (arg[2] == 'p' || arg[2] == 'P') {
          ++arg_index;
          if (arg_index < argc) split_include_paths(argv[arg_index], opts);
        }
        break;
      case 'l':
        opts.learn_mode = 1;
        break;
      case 'n':
        opts.xref_quote_includes = 0;
        break;
      case 'o':
        opts.list_undefined = 1;
        break;
      // -s clears the cross reference and tree flags, leaving the summary; -t clears cross
      // reference and summary, leaving the tree.
      case 's':
        opts.list_xref = 0;
        opts.list_tree = 0;
        break;
      case 't':
        opts.list_xref = 0;
        opts.list_summary = 0;
        break;
      case 'w':
        opts.line_width = 131;
        break;
      case 'x':
        opts.list_tree = 0;
        break;
      // Unknown letters, and a lone "-", are skipped like any handled option.
      default:
        break;
    }
    ++arg_index;
  }
  return parse_result::run;
}

// Writes the short usage text, which lists only the single-letter options.
void print_usage(std::FILE* out) {
  std::fputs(
      "              Vintra - C language cross reference utility. v3.0a\n"
      "\n"
      "  Vintra reads any number of C modules and then sends to standard "
      "output:\n"
      "     o A list of global variables and constants.\n"
      "     o A summary listing of the module's functions.\n"
      "     o A verbose list of the functions that includes their "
      "line-of-origin,\n"
      "       their users and callers, and their local variables.\n"
      "     o A tree of the functions calling hierarchy.\n"
      "\n"
      "  Usage: vintra [-x t s w l i f] sourcefilespec1 [sourcefilespec2 ...]\n"
      "     -x     Output only the cross reference--no tree.\n"
      "     -t     Output only the tree--no cross reference.\n"
      "     -s     Output function summary only.\n"
      "     -w     Change output line length to 132 columns (80 is default).\n"
      "     -l     Add new words to the reserved word file from xref'ed "
      "modules.\n"
      "     -i     Xref's include files inclosed in '<>'. Alternate path name\n"
      "            may follow cmd (syntax: -ip path1path1;...pathnpathn).\n"
      "     -n     Don't xref include files inclosed in '' (xref is default).\n"
      "     -f     Outputs a formatting string of '\\f' and '\\n' after each "
      "function's\n"
      "            cross-reference.\n"
      "     -o     Output the funtions without a line-of-origin in the verbose "
      "section.",
      out);
}

// Writes the full help, covering short and long options, SOURCE_DATE_EPOCH and the exit statuses,
// to the given stream.
void print_help(std::FILE* out) {
  // One line of the literal for each line of the help.
  // clang-format off
  std::fputs(
      "Usage: vintra [OPTION]... FILESPEC...\n"
      "  or:  vintra [OPTION]... --files-from=FILE [FILESPEC]...\n"
      "Print a cross reference of C source files: the files read, the global\n"
      "variables, a function summary, an entry per function (callers, callees,\n"
      "parameters, locals and globals used) and the call tree from main.\n"
      "A FILESPEC is a path whose last component may hold the wildcards * and ?.\n"
      "Options come first, each an argument of its own; letters may be upper case.\n"
      "\n"
      "  -x                   cross reference only: no call tree\n"
      "  -t                   call tree only\n"
      "  -s                   function summary only\n"
      "  -w                   lay the report out for 132 columns instead of 80\n"
      "  -o                   also give functions without a line of origin a verbose entry\n"
      "  -f TEXT              after each verbose entry, a blank line for each \\n and a form feed for each \\f in TEXT\n"
      "  -i                   also follow #include <...> headers\n"
      "  -ip PATHS            like -i, and search headers along PATHS: up to 19 prefixes separated by ';' (a directory ends in /)\n"
      "  -n                   do not follow #include \"...\" headers\n"
      "  -l                   learn mode: offer each name found for the reserved word file\n"
      "  -h, --help           print this help and exit\n"
      "      --version        print the version and exit\n"
      "      --words=FILE     read the reserved words from FILE instead of res_word.txt\n"
      "      --recursive      match each FILESPEC in its directory and every directory below; a directory DIR means DIR/*.c\n"
      "      --files-from=FILE  read paths from FILE, one a line, before the FILESPECs ('-' for standard input)\n"
      "      --format=FMT     write FMT: report (the default), json (one JSON document) or dot (the call graph)\n"
      "      --brief          expand each function's callees once per section; later occurrences end in \"^\"\n"
      "      --depth=N        list callees to depth N at most (a root is depth 0); a cut function ends in \"+\"\n"
      "      --start=NAME     draw the tree from NAME instead of main (repeatable)\n"
      "      --reverse        draw caller trees: under each function, the functions that call it\n"
      "\n"
      "A long option's value may also be the next argument: --words FILE.\n"
      "With --recursive or --files-from a module is named by its path, as src/net/util.c.\n"
      "SOURCE_DATE_EPOCH, when set (seconds since 1970), gives the printed date, in UTC.\n"
      "Exit status: 0 when all went well, 1 after a fatal error, 2 for a bad option\n"
      "or environment value, or for a file that was missing or could not be read.\n"
      "\n"
      "Examples:\n"
      "  vintra src/*.c > report.txt\n"
      "  vintra -x --recursive src > report.txt\n"
      "  git ls-files '*.c' | vintra -s --files-from=-\n"
      "  vintra -t --brief --start=main --depth=3 src/*.c\n",
      out);
  // clang-format on
}

}  // namespace vintra
