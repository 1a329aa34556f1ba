// The line scanner: walks C text one character at a time without parsing it,
// keeping comment, literal, directive and continuation flags and the brace
// depth, extracts identifiers with their member chains and hands each one to
// the reserved-word handling or to classification.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/lexer.h"
#include "scanner/line_reader.h"

namespace vintra {

struct run_state;

// Where the ')' that closes a '(' is, as classification's look-ahead finds
// it: the line holding it (its number, and where it starts and ends in the
// file), and in that line where the walk would go on after the ')' (just
// before the first character after it that is not blank) and that
// character. line_no is 0 when the file ends first.
struct close_paren {
  int line_no = 0;
  std::size_t resume = 0;
  char after = 0;
  long line_start = 0;
  long line_end = 0;
};

// The closing parentheses one look-ahead found for the '(' it started at and
// for every '(' it passed inside, in the order of the '(' in the file (keys
// made by key()), so that the names inside a long parenthesised text are not
// searched again each. text holds the lines read ahead.
struct close_memo {
  struct entry {
    std::uint64_t key;
    close_paren close;
  };
  std::vector<entry> found;
  std::string text;
  static std::uint64_t key(int line_no, std::size_t pos) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(line_no)) << 32 |
           static_cast<std::uint32_t>(pos);
  }
};

// A conditional directive's group: the brace depth at its #if, and once a
// later branch began, the depth its first branch reached.
struct conditional_group {
  int depth = 0;
  int result = 0;
  bool branched = false;
};

// The scan state of one file; a nested scan of a header has its own.
struct scan_state {
  explicit scan_state(line_reader& r) : reader(r) {}
  line_reader& reader;
  std::string line_buf;  // the current line, line feed included
  close_memo closes;     // classification's last look-ahead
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
  std::vector<conditional_group> conditionals;  // the open #if groups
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
