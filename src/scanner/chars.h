// Character classes of the line walk, shared by the scanner's own walk and
// the lexer that does the walk's lexical half ahead.
#pragma once

#include <cstddef>
#include <string_view>

namespace vintra {

inline bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

struct char_set {
  bool at[256];
  bool has(char c) const { return at[static_cast<unsigned char>(c)]; }
};
constexpr char_set make_char_set(std::string_view chars, bool with_nul) {
  char_set set{};
  set.at[0] = with_nul;
  for (char c : chars) set.at[static_cast<unsigned char>(c)] = true;
  return set;
}
constexpr char_set make_name_chars() {
  char_set t{};
  for (int c = 0; c < 256; ++c)
    t.at[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              (c >= '0' && c <= '9') || c == '_';
  return t;
}
// Letters, digits and '_': the characters of a name.
inline constexpr char_set kNameChars = make_name_chars();
inline bool is_name_char(char c) { return kNameChars.has(c); }

// The characters that can change anything inside a comment (with '"' too
// while a string literal is open around it) and inside a literal: the walk
// passes every other character there without effect, so it may skip them
// all at once. The terminator always stops a skip. ("//" ends a line only
// outside comments and literals; "/*" in a literal opens a comment.)
inline constexpr char_set kCommentStops = make_char_set("#*", true);
inline constexpr char_set kCommentInStringStops = make_char_set("#*\"", true);
inline constexpr char_set kLiteralStops = make_char_set("#/\\\"'", true);

inline std::size_t skip_to_stop(const char* s, std::size_t p,
                                const char_set& stops) {
  while (!stops.has(s[p])) ++p;
  return p;
}

// Whether the character at p, directly after a name, is one the walk takes
// from its first step again: a quote, a backslash, or the start of "//" or
// "/*". Any other character after a name goes straight on to the braces and
// the declaration state.
inline bool restarts_walk(const char* s, std::size_t p) {
  const char c = s[p];
  return c == '"' || c == '\'' || c == '\\' ||
         (c == '/' && (s[p + 1] == '/' || s[p + 1] == '*'));
}

// What a line is as a conditional directive: optional blanks, '#', optional
// blanks and one of the directive words as a whole word.
enum class conditional { none, opens, branch, closes };

/// Whether the line's first character that is not blank is '#'.
inline bool starts_directive(const char* s) {
  while (is_blank(*s)) ++s;
  return *s == '#';
}

inline conditional conditional_of(const char* s) {
  while (is_blank(*s)) ++s;
  if (*s != '#') return conditional::none;
  ++s;
  while (is_blank(*s)) ++s;
  const char* const word = s;
  while (is_name_char(*s)) ++s;
  const std::string_view w(word, static_cast<std::size_t>(s - word));
  if (w == "if" || w == "ifdef" || w == "ifndef") return conditional::opens;
  if (w == "elif" || w == "elifdef" || w == "elifndef" || w == "else")
    return conditional::branch;
  if (w == "endif") return conditional::closes;
  return conditional::none;
}

// Whether the text at p goes on with a member access: ".", "->", ")." or
// ")->".
inline bool continues_chain(const char* s, std::size_t p) {
  const char c = s[p];
  return c == '.' || (c == '-' && s[p + 1] == '>') ||
         (c == ')' &&
          (s[p + 1] == '.' || (s[p + 1] == '-' && s[p + 2] == '>')));
}

}  // namespace vintra
