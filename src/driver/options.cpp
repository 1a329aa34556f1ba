#include "driver/options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vintra {

namespace {

constexpr std::size_t kMaxIncludePaths = 19;
constexpr std::size_t kMaxFormatLength = 79;

// Splits an -ip argument at ';' into at most 19 paths; text after the 19th
// path's ';' is not used. Empty paths count.
void split_include_paths(const char* text, option_state& opts) {
  opts.include_paths.resize(1);
  const char* start = text;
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
    {"depth", true,
     [](option_state& opts, parse_result&, const char* value) -> const char* {
       // A number of digits alone: no sign, no blanks, no base prefix.
       for (const char* p = value; *p != '\0'; ++p)
         if (*p < '0' || *p > '9') return "expected a number of 0 or more";
       errno = 0;
       const long n = std::strtol(value, nullptr, 10);
       if (errno != 0 || n > INT_MAX) return "the number is too large";
       opts.tree_depth = static_cast<int>(n);
       return nullptr;
     }},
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
  const std::string_view arg = argv[arg_index];
  const std::size_t equals = arg.find('=');
  const std::string_view name =
      arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
  const long_option* option = nullptr;
  for (const long_option& o : kLongOptions)
    if (o.name == name) option = &o;
  if (option == nullptr) {
    error = "unrecognized option '" + std::string(arg) + "'";
    return parse_result::bad_option;
  }
  const std::string option_name = "--" + std::string(name);
  const char* value = "";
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
  if (option->takes_value && value[0] == '\0') {
    error = "option '" + option_name + "' requires a value";
    return parse_result::bad_option;
  }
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
      if (r != parse_result::run) return r;
      ++arg_index;
      continue;
    }
    switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
      case 'f':
        ++arg_index;
        if (arg_index < argc) {
          opts.format_string = argv[arg_index];
          if (opts.format_string.size() > kMaxFormatLength)
            opts.format_string.resize(kMaxFormatLength);
        }
        break;
      case 'i':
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
      default:
        break;
    }
    ++arg_index;
  }
  return parse_result::run;
}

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

}  // namespace vintra
