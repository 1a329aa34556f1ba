// Classification. Takes the scanner's lines and events; gives every
// identifier filed in the symbol tables, and the function record file
// written as bodies close.
//
// The scan of a source file: the scanner's lines and events applied in
// order. Braces are counted and function bodies ended, reserved words feed
// the declaration state, include lines are followed into nested scans, and
// every other identifier is classified and filed in the symbol tables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "classification/decl_state.h"
#include "reswords/word_tree.h"
#include "scanner/file_prefetch.h"
#include "scanner/lexer.h"
#include "scanner/source.h"
#include "symbols/modules.h"
#include "symbols/record_file.h"
#include "symbols/tables.h"

namespace vintra {

// Which include lines are followed and where headers are looked for:
// entry 0 of include_paths is the directory of the command-line file being
// scanned, the entries after it the paths the user named.
struct include_options {
  int xref_angle_includes = 0;
  int xref_quote_includes = 1;
  std::vector<std::string> include_paths = {std::string()};
};

// What the scan of a run reads and changes: the stages it fills and the
// stream the source file summary goes to.
struct scan_context {
  const include_options& opts;
  word_tree& words;
  type_table& types;
  decl_state& decl;
  symbol_tables& syms;
  module_table& modules;
  record_output& records;
  std::FILE* out;  // the source file summary's lines; none when nullptr
  std::FILE* err;
  file_prefetch* files = nullptr;  // the files read ahead, when any
  int include_depth = 0;

  record_context ctx() const {
    return record_context_of(decl, modules.cur_module);
  }
};

// A conditional directive's group: the brace depth at its #if, and once a
// later branch began, the depth its first branch reached.
struct conditional_group {
  int depth = 0;
  int result = 0;
  bool branched = false;
};

// The walk over one file; a nested scan of a header has its own.
struct file_walk {
  explicit file_walk(source_cursor& s) : src(s) {}
  source_cursor& src;  // the current line and its number
  // The identifier last extracted: a view of the current line, or of the
  // chain's text for a member chain. It stays valid while the line is being
  // walked.
  std::string_view ident;
  std::string ident_buf;
  std::uint32_t ident_id = 0;  // ident's id in the word memo
  std::size_t scan_pos = 0;
  int in_comment = 0;
  char quote_char = 0;
  int continued = 0;
  int brace_depth = 0;
  int in_function = 0;
  std::vector<conditional_group> conditionals;  // the open #if groups
  lex_output events;  // the rest of a line, lexed from scan_pos
};

/// Scans an open file from its current position to its end.
void scan_file(scan_context& scan, std::FILE* file);

/// Scans a file read whole into reader, lexed beforehand (lex_text).
void scan_file(scan_context& scan, line_reader& reader,
               const lexed_file& lexed);

/// Scans an opened source file, however it was opened.
void scan_source_file(scan_context& scan, source_file& f);

/// Follows an include line: the text after the word "include".
void process_include(scan_context& scan, const char* text);

}  // namespace vintra
