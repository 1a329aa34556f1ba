// The walk over a line: what every character means when nothing but the
// text decides it. Comments, literals, blanks, escaped characters and "//"
// are passed here; what is left is a short list of events (names, the
// characters that move braces or the declaration state, '#', '\\') that
// the scan applies in order.
//
// A line's events depend only on its text and on the comment and literal
// state it starts in, so a whole file can be lexed ahead of the scan, on
// another thread. Where the scan cannot use them (classification moved the
// walk to a later line or cut the line, or the line starts in another state
// than it was lexed in), it lexes the rest of the line again from where the
// walk stands: every line is walked by this one lexer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/chars.h"
#include "scanner/line_reader.h"

namespace vintra {

enum class lex_kind : std::uint8_t {
  character,    // c, not blank, outside comments and literals
  name,         // an identifier (with its member chain) from pos; its
                // length or chain in its lex_name
  number_tail,  // letters and digits after a digit, from pos; its length
                // in its lex_name
  directive,    // a '#' inside a comment or literal: only marks a directive
  backslash,    // a '\\' outside literals: the line is continued
  reset,        // nothing but the flag below, at the end of a line
};

// Flags of an event. kResetBefore: characters without any other effect
// came before it, each of which resets the "::" mark unless the line is
// continued. kScope: a ':' directly followed by another.
inline constexpr std::uint8_t kResetBefore = 1;
inline constexpr std::uint8_t kScope = 2;

struct lex_event {
  std::uint32_t pos;  // where the character or name begins
  lex_kind kind;
  char c;
  std::uint8_t flags;
};

// What a name or number tail event carries besides its place: the hash of
// a name's text; the length of a plain name or tail; for a member chain the
// length of its first name and where the chain is in lex_output::chains
// (four bytes for the length of text the chain took in the line, four for
// the length of its own text, then that text).
struct lex_name {
  std::uint64_t hash;
  std::uint32_t first_len;  // 0 for a plain name or a tail
  std::uint32_t aux;        // the length, or where the chain is
};

struct lex_output {
  std::vector<lex_event> events;
  std::vector<lex_name> names;  // one per name and number tail, in order
  std::string chains;
  /// Where the walk goes on after the name or tail of ev.
  std::size_t end(const lex_event& ev, const lex_name& n) const {
    return ev.pos + (n.first_len == 0 ? n.aux : word_at(n.aux));
  }
  std::string_view chain(const lex_name& n) const {
    return std::string_view(chains.data() + n.aux + 8, word_at(n.aux + 4));
  }
  /// The memory the output holds.
  std::size_t bytes() const {
    return events.capacity() * sizeof(lex_event) +
           names.capacity() * sizeof(lex_name) + chains.capacity();
  }
  void clear() {
    events.clear();
    names.clear();
    chains.clear();
  }

 private:
  std::uint32_t word_at(std::size_t at) const {
    std::uint32_t n;
    std::memcpy(&n, chains.data() + at, sizeof n);
    return n;
  }
};

// The comment and literal state a line starts in, and ends in.
struct lex_state {
  int in_comment = 0;
  char quote_char = 0;
};

/// Lexes the NUL-terminated line s from position from on, which the walk
/// reaches in state, appending its events to out; state becomes the state
/// the next line starts in.
void lex_line(const char* s, lex_state& state, lex_output& out,
              std::size_t from = 0);

/// Opens or closes a literal for a quote character.
void toggle_quote(char c, char& quote_char);

/// The rest of a member chain whose first name runs from start to p: see
/// lex_name_at.
std::size_t lex_chain(const char* s, std::size_t start, std::size_t p,
                      std::string& text, std::size_t& first_len);

/// The end of a name or chain starting at p (a letter or '_' not after a
/// digit); text receives a member chain's text, first_len the length of its
/// first name (0 for a plain name).
inline std::size_t lex_name_at(const char* s, std::size_t p, std::string& text,
                               std::size_t& first_len) {
  const std::size_t start = p;
  while (is_name_char(s[p])) ++p;
  first_len = 0;
  if (!continues_chain(s, p)) return p;
  return lex_chain(s, start, p, text, first_len);
}

/// The end of a number's tail starting at p.
inline std::size_t lex_number_tail(const char* s, std::size_t p) {
  while (is_letter(s[p]) || is_digit(s[p])) ++p;
  return p;
}

/// Whether the character at p follows a digit: a name starting there is
/// the tail of a number.
inline bool after_digit(const char* s, std::size_t p) {
  return p > 0 && s[p - 1] >= '0' && s[p - 1] <= '9';
}

// A whole file lexed ahead: for each line its offset in the file, the
// comment and literal state it was lexed from and ends in, whether the
// walk reaches its line feed (outside comments and literals, as the last
// character: that event is kept here instead of in the list), and where its
// events and names begin. The offset and the rest share one word: a file
// lexed whole is less than 16 MB long.
struct lexed_line {
  std::uint32_t offset_and_states;
  std::uint32_t first_event;
  std::uint32_t first_name;

  static constexpr int kStateShift = 24;
  static constexpr std::uint32_t kNewline = 1u << 30;
  std::uint32_t offset() const { return offset_and_states & 0xFFFFFFu; }
  bool newline() const { return (offset_and_states & kNewline) != 0; }
  // Three bits a state: the comment flag, then the quote (none, '"', '\'').
  static std::uint32_t state_bits(int in_comment, char quote) {
    return static_cast<std::uint32_t>(in_comment != 0) | (quote == '"'    ? 2u
                                                          : quote == '\'' ? 4u
                                                                          : 0u);
  }
  std::uint32_t entry_state() const {
    return (offset_and_states >> kStateShift) & 7u;
  }
  std::uint32_t exit_state() const {
    return (offset_and_states >> (kStateShift + 3)) & 7u;
  }
  static int comment_of(std::uint32_t bits) {
    return static_cast<int>(bits & 1u);
  }
  static char quote_of(std::uint32_t bits) {
    return (bits & 2u) != 0 ? '"' : (bits & 4u) != 0 ? '\'' : 0;
  }
};

// A header named after the word "include" (outside comments and literals),
// read as an include line reads it, and the character that closed the name.
struct lexed_include {
  std::string name;
  char closing;
};

struct lexed_file {
  // Plus one past the end, at the end of the file, with the event and name
  // totals.
  std::vector<lexed_line> lines;
  lex_output out;
  std::vector<lexed_include> includes;
};

/// The header name of an include line from text (after the word "include"
/// up to the line's end) and the character that closed it: '"', '>', or
/// '\0' when nothing did.
std::string_view include_name(const char* text, char& closing);

/// Lexes every line of a file read whole into reader, then puts the reader
/// back at the file's start. The file is less than 16 MB long.
void lex_file(line_reader& reader, lexed_file& file);

/// The same for the size bytes of a file at text, lexed where they lie:
/// text[size] must be there to be written. The text is changed while each
/// line is lexed and is as it was afterwards.
void lex_text(char* text, std::size_t size, lexed_file& file);

}  // namespace vintra
