// Option state and the parsing of the leading option arguments.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vintra {

struct option_state {
  int list_xref = 1;
  int list_summary = 1;
  int list_tree = 1;
  int learn_mode = 0;
  int line_width = 79;
  std::string format_string;  // at most 79 characters
  int xref_angle_includes = 0;
  int xref_quote_includes = 1;
  int list_undefined = 0;
  // Entry 0 is the directory of the command-line file being scanned (set by
  // the driver); the entries after it are the -ip paths. The vector's end is
  // the list's end marker.
  std::vector<std::string> include_paths = {std::string()};
};

// What parse_options saw besides the option state itself.
enum class parse_result { run, help, version };

/// Parses options from argv[arg_index] on; leaves arg_index at the first
/// argument that is not an option (or past the last one). Returns help or
/// version when "--help" or "--version" stood where an option may stand.
parse_result parse_options(int argc, const char* const* argv, int& arg_index,
                           option_state& opts);

void print_usage(std::FILE* out);

}  // namespace vintra
