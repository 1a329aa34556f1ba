// The lexical half of the line walk: what every character of a line means
// when nothing but the text decides it. Comments, literals, blanks, escaped
// characters and "//" are passed here; what is left is a short list of
// events (names, the characters that move braces or the declaration state,
// '#', '\\') that the scanner applies to the run in order.
//
// A line's events depend only on its text and on the comment and literal
// state it starts in, so a whole file can be lexed ahead of the scan, on
// another thread. The scanner applies them as long as its own walk would
// have met the same characters: when classification moves the walk (a
// declaration ending on a later line, the rest of a line dropped), it lexes
// on from the new place itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vintra {

enum class lex_kind : std::uint8_t {
  character,  // c, not blank, outside comments and literals
  name,       // an identifier (with its member chain) from pos to end
  number_tail,  // letters and digits after a digit, from pos to end
  directive,  // a '#' inside a comment or literal: only marks a directive
  backslash,  // a '\\' outside literals: the line is continued
  reset,      // nothing but the flag below, at the end of a line
};

// Flags of an event.
enum : std::uint8_t {
  // Characters without any other effect came before this event: each
  // resets the "::" mark unless the line is continued.
  kResetBefore = 1,
  // A ':' directly followed by another.
  kScope = 2,
};

struct lex_event {
  std::uint32_t pos;  // where the character or name begins
  std::uint32_t end;  // names and number tails: where the walk goes on
  lex_kind kind;
  char c;
  std::uint8_t flags;
};

// What a name event carries besides its place: the hash of its text, and for
// a member chain the length of its first name and where the chain's text is
// in lex_output::chains (its length in four bytes, then the text).
struct lex_name {
  std::uint64_t hash;
  std::uint32_t first_len;  // 0 for a plain name
  std::uint32_t chain_at;
};

struct lex_output {
  std::vector<lex_event> events;
  std::vector<lex_name> names;  // one per name event, in order
  std::string chains;
  std::string_view chain(const lex_name& n) const {
    std::uint32_t length;
    std::memcpy(&length, chains.data() + n.chain_at, sizeof length);
    return std::string_view(chains.data() + n.chain_at + sizeof length, length);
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
};

// Where the lexer stands in a line: the next position to look at and the
// comment and literal state there.
struct lex_cursor {
  std::size_t pos = 0;
  int in_comment = 0;
  char quote_char = 0;
  bool pending_reset = false;
};

/// Lexes the NUL-terminated line s from cur.pos, appending events to out.
/// Stops early, with cur at the place to go on from, once out holds
/// max_events events; returns true when the line is done (cur then holds
/// the state the next line starts in).
bool lex_line(const char* s, lex_cursor& cur, lex_output& out,
              std::size_t max_events);

/// The end of a name or chain starting at p (a letter or '_' not after a
/// digit); text receives a member chain's text, first_len the length of its
/// first name (0 for a plain name).
std::size_t lex_name_at(const char* s, std::size_t p, std::string& text,
                        std::size_t& first_len);

/// The end of a number's tail starting at p.
std::size_t lex_number_tail(const char* s, std::size_t p);

/// Whether the character at p follows a digit: a name starting there is
/// the tail of a number.
inline bool after_digit(const char* s, std::size_t p) {
  return p > 0 && s[p - 1] >= '0' && s[p - 1] <= '9';
}

// A whole file lexed ahead: for each line (by its offset in the file) the
// comment and literal state it was lexed from and ends in, and its events.
struct lexed_line {
  std::uint32_t offset;
  std::uint32_t first_event;
  std::uint32_t first_name;
  std::uint8_t entry_comment;
  char entry_quote;
  std::uint8_t exit_comment;
  char exit_quote;
};

struct lexed_file {
  // Plus one past the end, at the end of the file, with the event and name
  // totals.
  std::vector<lexed_line> lines;
  lex_output out;
};

}  // namespace vintra
