// The printed report: page layout shared by all sections, the global
// variables and function summary sections, the verbose function section and
// the call tree. Printers format finished records; they never scan.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "symbols/symbols.h"

namespace vintra {

struct run_state;

void print_page_header(std::FILE* out, const std::string& print_date,
                       int line_width);
void print_rule(std::FILE* out, int line_width, char c);
void print_section_title(std::FILE* out, const std::string& print_date,
                         int title, int line_width);

/// Prints a users list grouped by module, wrapped at the line width; the
/// last line is left unended.
void print_users(std::FILE* out, const run_state& run,
                 const std::vector<line_ref>& lines, int line_width,
                 int start_column);

/// The same users list, added to a text.
void append_users(std::string& text, const run_state& run,
                  const std::vector<line_ref>& lines, int line_width,
                  int start_column);

void print_globals_section(run_state& run, int line_width);
void print_function_summary(run_state& run, int line_width);
void print_verbose_section(run_state& run, int line_width);
/// The same, made by one thread or by two.
void print_verbose_section(run_state& run, int line_width, int threads);
void print_call_tree(run_state& run, int line_width);

}  // namespace vintra
