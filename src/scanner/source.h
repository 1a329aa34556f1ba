// Scanner. Takes source files; gives their lines with the events of the
// walk over each (lexer.h), and the look-ahead below. Knows nothing of what
// a name is.
//
// One source file as the scan reads it: its lines one after another, each
// with its events when the file was lexed ahead, and the look-ahead that
// classification makes past the current line to find where a parenthesis
// closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scanner/lexer.h"
#include "scanner/line_reader.h"

namespace vintra {

// Where the ')' that closes a '(' is, as the look-ahead finds it: the line
// holding it (its number, and where it starts in the file), and in
// that line where the walk would go on after the ')' (just before the first
// character after it that is not blank) and that character. line_no is 0
// when the file ends first.
struct close_paren {
  int line_no = 0;
  std::size_t resume = 0;
  char after = 0;
  long line_start = 0;
};

// The current line as the cursor gives it: the end of the file, or a line
// to be lexed now (its text read), or a line lexed ahead (its text read
// only when it holds names).
struct source_line {
  bool end = false;
  const lexed_line* lexed = nullptr;
  bool has_text = true;
};

class source_cursor {
 public:
  /// A cursor over a file read through reader; lexed is the file lexed
  /// ahead, or nullptr.
  source_cursor(line_reader& reader, const lexed_file* lexed)
      : reader_(reader), lexed_(lexed) {}

  /// Moves to the next line, which the scan starts in the comment and
  /// literal state given. A line lexed ahead from another state is read
  /// for lexing now.
  source_line next(int in_comment, char quote_char);

  /// The current line's text (its line feed kept), when it was read.
  const std::string& text() const { return line_; }
  int line_no() const { return line_no_; }
  /// Drops the rest of the current line after the character at pos.
  void drop_after(std::size_t pos) {
    if (pos + 1 < line_.size()) line_.resize(pos + 1);
  }

  /// Finds the ')' that closes the '(' at pos of the current line, reading
  /// further lines when needed: line_no 0 when the file ends first, and the
  /// file then stays at its end. Otherwise the file position is unchanged:
  /// the lines read are given back.
  close_paren find_close(std::size_t pos);

  /// Makes the line holding a close found by find_close the current line
  /// (when it is a later one): the lines before it are never scanned.
  void resume_at(const close_paren& close);

  // A look-ahead's walk through the text after a '(': the '(' not yet
  // closed (their keys), and whether it is inside a block comment or a
  // literal.
  struct paren_walk {
    std::vector<std::uint64_t> open;
    bool in_comment = false;
    char quote = 0;
  };

 private:
  // The closes one look-ahead found for the '(' it started at and for
  // every '(' it passed inside, in the order of the '(' in the file, so that
  // the names inside a long parenthesised text are not searched again each.
  struct memo_entry {
    std::uint64_t key;  // line number and position
    close_paren close;
  };

  line_reader& reader_;
  const lexed_file* lexed_;
  std::size_t lexed_cursor_ =
      0;  // where the last search for a lexed line ended
  std::string line_;
  int line_no_ = 0;
  std::vector<memo_entry> closes_;
  std::string ahead_;  // a line read by the look-ahead
  paren_walk walk_;    // kept for its memory
};

}  // namespace vintra
