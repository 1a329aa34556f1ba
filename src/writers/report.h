// The printed report: page layout shared by all sections, the global
// variables and function summary sections, the verbose function section and
// the call tree. Printers format finished records; they never scan.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/tables.h"
#include "writers/xref_view.h"

namespace vintra {

class text_buffer;
class text_builder;
template <typename Maker>
class piece_helper;

void print_page_header(std::FILE* out, const std::string& print_date,
                       int line_width);
void print_rule(std::FILE* out, int line_width, char c);
void print_section_title(std::FILE* out, const std::string& print_date,
                         int title, int line_width);

/// Prints a users list grouped by module, wrapped at the line width; the
/// last line is left unended.
void print_users(std::FILE* out, const xref_view& xref,
                 const std::vector<line_ref>& lines, int line_width,
                 int start_column);

/// The same users list, added to a text.
void append_users(text_buffer& text, const xref_view& xref,
                  std::span<const line_ref> lines, int line_width,
                  int start_column);
void append_users(text_builder& text, const xref_view& xref,
                  std::span<const line_ref> lines, int line_width,
                  int start_column);

void print_globals_section(std::FILE* out, const xref_view& xref,
                           int line_width);
void print_function_summary(std::FILE* out, const xref_view& xref,
                            int line_width);
void print_verbose_section(std::FILE* out, const xref_view& xref,
                           int line_width);
/// The same, made by one thread or by two.
void print_verbose_section(std::FILE* out, const xref_view& xref,
                           int line_width, int threads);
/// 2 when a second core can help make the listing sections, else 1.
int verbose_threads();

/// One entry of the globals section and of the function summary.
void append_global_entry(text_buffer& text, const xref_view& xref,
                         std::string_view name, const var_rec& v,
                         int line_width);
void append_summary_entry(text_buffer& text, const xref_view& xref,
                          const func_rec& f);
void append_global_entry(text_builder& text, const xref_view& xref,
                         std::string_view name, const var_rec& v,
                         int line_width);
void append_summary_entry(text_builder& text, const xref_view& xref,
                          const func_rec& f);
/// What comes before the entries of those sections, and after them.
void begin_globals_section(std::FILE* out, const xref_view& xref,
                           int line_width);
void begin_function_summary(std::FILE* out, const xref_view& xref,
                            int line_width);
void end_listing_section(std::FILE* out, int line_width);

/// The globals section, the function summary and the verbose section of a
/// full listing, made in pieces of entries. With two threads a helper makes
/// every other piece of the three in turn, from the moment this is made;
/// this thread makes the others and writes everything in order to out.
/// What xref refers to must not change until the last section is printed.
class listing_sections {
 public:
  listing_sections(std::FILE* out, const xref_view& xref, int line_width,
                   int threads);
  ~listing_sections();
  void print_globals();
  void print_summary();
  void print_verbose();

 private:
  struct piece_maker;
  void print_pieces(int section);
  std::FILE* out_;
  const xref_view& xref_;
  int line_width_;
  std::unique_ptr<piece_maker> maker_;
  std::unique_ptr<piece_helper<piece_maker>> helper_;  // last: stopped first
};
void print_call_tree(std::FILE* out, const xref_view& xref, int line_width);

}  // namespace vintra
