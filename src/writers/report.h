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

/// Adds a users list grouped by module, wrapped at the line width, to a
/// text; the last line is left unended.
void append_users(text_builder& text, const xref_view& xref,
                  std::span<const line_ref> lines, int line_width,
                  int start_column);

void print_function_summary(std::FILE* out, const xref_view& xref,
                            int line_width);
/// 2 when a second core can help make the listing sections, else 1.
int verbose_threads();

/// One entry of the globals section and of the function summary.
void append_global_entry(text_builder& text, const xref_view& xref,
                         std::string_view name, const var_rec& v,
                         int line_width);
void append_summary_entry(text_builder& text, const xref_view& xref,
                          const func_rec& f);
void append_summary_entry(text_buffer& text, const xref_view& xref,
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

/// How the call tree is drawn. The defaults draw the callees of main (or of
/// every function when main is not defined) to any depth.
struct tree_options {
  // Each function's callees are listed once in the section; a later
  // occurrence ends in '^'.
  int brief = 0;
  // Callees are listed to this depth at most (a root is depth 0); a node
  // whose callees were cut ends in '+'. -1: no limit.
  int depth = -1;
  // The roots, in this order, instead of main.
  std::vector<std::string> start;
  // Under each node its callers instead of its callees; without start,
  // every defined function is a root.
  int reverse = 0;
};

/// The call tree section, page end included. Notes go to err: each name of
/// options.start that names no function (or one only declared), and, once,
/// a tree that grows past a million lines without brief. Returns 2 when a
/// name of options.start was refused, else 0.
int print_call_tree(std::FILE* out, std::FILE* err, const xref_view& xref,
                    int line_width, const tree_options& options);
/// The same, drawn as by default, with nowhere for notes to go.
void print_call_tree(std::FILE* out, const xref_view& xref, int line_width);

}  // namespace vintra
