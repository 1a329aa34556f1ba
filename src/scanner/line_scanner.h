// The line scanner: walks C text one character at a time without parsing it,
// keeping comment, literal, directive and continuation flags and the brace
// depth, extracts identifiers with their member chains and hands each one to
// the reserved-word handling or to classification.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scanner/lexer.h"
#include "scanner/line_reader.h"

namespace vintra {

struct run_state;

// A line found by classification's read-ahead: the first line after
// file position from that holds a ')'. It starts at file position to and
// ends at after; the read-ahead from any line start in [from, to] finds it.
struct ahead_result {
  long from = -1;
  long to = -1;
  long after = -1;
  int line_no = 0;        // its line number
  std::size_t close = 0;  // the position of its first ')'
  std::string text;
};

// The scan state of one file; a nested scan of a header has its own.
struct scan_state {
  explicit scan_state(line_reader& r) : reader(r) {}
  line_reader& reader;
  std::string line_buf;  // the current line, line feed included
  ahead_result ahead;    // classification's last read-ahead
  // Classification's last search for the first ')' in line line_no: from
  // close_from on, the first one is at close_at (npos: none).
  int close_line_no = -1;
  std::size_t close_from = 0;
  std::size_t close_at = 0;
  // The identifier last extracted: a view of line_buf, or of the chain's
  // text for a member chain. It stays valid while the line is being walked.
  std::string_view ident;
  std::string ident_buf;
  std::uint32_t ident_id = 0;  // ident's id in the word memo
  std::size_t scan_pos = 0;
  int line_no = 0;
  int in_comment = 0;
  char quote_char = 0;
  int continued = 0;
  int brace_depth = 0;
  int in_function = 0;
};

/// Scans an open file from its current position to its end.
void scan_file(run_state& run, std::FILE* file);

/// Scans a file read whole into reader, lexed beforehand by lex_file.
void scan_file(run_state& run, line_reader& reader, const lexed_file& lexed);

/// Lexes every line of a file read whole into reader, then puts the reader
/// back at the file's start. The file is less than 16 MB long.
void lex_file(line_reader& reader, lexed_file& file);

/// The same for the size bytes of a file at text, lexed where they lie:
/// text[size] must be there to be written. The text is changed while each
/// line is lexed and is as it was afterwards.
void lex_text(char* text, std::size_t size, lexed_file& file);

/// Opens or closes a literal for a quote character.
void toggle_quote(char c, char& quote_char);

/// Extracts the identifier at st.scan_pos into st.ident, leaving scan_pos
/// after it; returns whether it is reserved (a number tail always is).
/// number_tail is set when the word was the tail of a number.
bool extract_identifier(run_state& run, scan_state& st, bool& number_tail);

/// Follows an include line: the text after the word "include".
void process_include(run_state& run, const char* text);

}  // namespace vintra
