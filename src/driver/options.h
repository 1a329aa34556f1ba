// Option state and the parsing of the leading option arguments.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "classification/scan.h"

namespace vintra {

// What the run writes to standard output after the scan.
enum class output_format { report, json, dot };

// The options of a run; those of the scan (include lines followed, include
// paths) are its include_options.
struct option_state : include_options {
  int list_xref = 1;
  int list_summary = 1;
  int list_tree = 1;
  int learn_mode = 0;
  int line_width = 79;
  std::string format_string;  // at most 79 characters
  int list_undefined = 0;
  // The word file named by --words; empty when the program looks for
  // res_word.txt itself.
  std::string words_file;
  // --recursive: each file spec is matched in its directory and below.
  int recursive = 0;
  // --files-from: the lists of paths to read before the file specs, in the
  // order given; "-" is standard input.
  std::vector<std::string> files_from;
  // --format: the printed report, one JSON document, or the call graph
  // for Graphviz.
  output_format format = output_format::report;
  // The call tree: --brief, --depth (-1 for no limit), --start (the roots
  // in the order given; none for main) and --reverse.
  int tree_brief = 0;
  int tree_depth = -1;
  std::vector<std::string> tree_start;
  int tree_reverse = 0;
};

// What parse_options saw besides the option state itself.
enum class parse_result { run, help, version, bad_option };

/// Parses options from argv[arg_index] on; leaves arg_index at the first
/// argument that is not an option (or past the last one). Returns help or
/// version when "-h", "--help" or "--version" stood where an option may
/// stand, and bad_option, with the reason in error (without the program's
/// name), for an unknown long option or a long option's missing or refused
/// value.
parse_result parse_options(int argc, const char* const* argv, int& arg_index,
                           option_state& opts, std::string& error);

/// The usage text printed for a run without arguments.
void print_usage(std::FILE* out);

/// The help of -h and --help: every option, one line each.
void print_help(std::FILE* out);

}  // namespace vintra
