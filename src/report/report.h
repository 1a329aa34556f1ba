// The printed report: page layout shared by all sections, the global
// variables and function summary sections, the verbose function section and
// the call tree. Printers format finished records; they never scan.
#pragma once

#include <cstdio>
#include <memory>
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
/// 2 when a second core can help make the verbose section, else 1.
int verbose_threads();

/// The verbose section, begun before the sections in front of it are
/// printed: with two threads, a helper starts making entries at once.
/// print() writes the section; the tables must not change in between.
class verbose_section {
 public:
  verbose_section(run_state& run, int line_width, int threads);
  ~verbose_section();
  void print();

 private:
  struct piece_maker;
  class helper_pieces;
  run_state& run_;
  int line_width_;
  std::unique_ptr<piece_maker> maker_;
  std::unique_ptr<helper_pieces> helper_;  // last: stopped first
};
void print_call_tree(run_state& run, int line_width);

}  // namespace vintra
