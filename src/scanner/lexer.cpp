#include "scanner/lexer.h"

#include <string_view>

#include "reswords/word_tree.h"
#include "scanner/chars.h"
#include "scanner/line_scanner.h"

namespace vintra {

namespace {

// The characters that move the brace depth or the declaration state, or
// that the "::" mark looks at: every other one has no effect but resetting
// that mark.
constexpr char_set kEventChars = make_char_set("{};\n=[](),:#", false);

}  // namespace

void toggle_quote(char c, char& quote_char) {
  if (c != '"' && c != '\'') return;
  if (quote_char == c)
    quote_char = 0;
  else if (quote_char == 0)
    quote_char = c;
}

std::size_t lex_chain(const char* s, std::size_t start, std::size_t p,
                      std::string& text, std::size_t& first_len) {
  text.assign(s + start, p - start);
  for (;;) {
    const char c = s[p];
    if (c == '>' && p > 0 && s[p - 1] == '-') {
      text.push_back(c);
      ++p;
    } else if (continues_chain(s, p)) {
      if (first_len == 0) first_len = text.size();
      if (c != ')') text.push_back(c);  // (*p).x yields p.x
      ++p;
    } else {
      break;
    }
    // A run of letters, digits and '_' is copied in one piece.
    const std::size_t run_start = p;
    while (is_name_char(s[p])) ++p;
    text.append(s + run_start, p - run_start);
  }
  return p;
}

// The walk's steps in the order that decides what a character means:
// blanks, '#', "//", comments, quotes, backslashes, literals, "::", names;
// what is left is an event when it can have an effect.
void lex_line(const char* s, lex_state& state, lex_output& out) {
  std::size_t p = 0;
  int in_comment = state.in_comment;
  char quote_char = state.quote_char;
  bool pending = false;
  std::string chain;
  auto emit = [&](lex_kind kind, std::size_t at, char c, std::uint8_t flags) {
    if (pending) flags |= kResetBefore;
    pending = false;
    out.events.push_back({static_cast<std::uint32_t>(at), kind, c, flags});
  };
  for (;;) {
    while (is_blank(s[p])) ++p;
    const char c = s[p];
    if (c == '\0') break;
    if (c != '#') {
      if (c == '/' && s[p + 1] == '/' && !in_comment && quote_char == 0) break;
      if (c == '/' && s[p + 1] == '*') {
        in_comment = 1;
      } else if (in_comment) {
        if ((c == '*' && s[p + 1] == '/') || (quote_char == '"' && c == '"'))
          in_comment = 0;
      }
    }
    if (in_comment) {
      if (c == '#') emit(lex_kind::directive, p, c, 0);
      p = skip_to_stop(s, p + 1,
                       quote_char == '"' ? kCommentInStringStops : kCommentStops);
      continue;
    }
    toggle_quote(c, quote_char);
    if (c == '\\') {
      if (quote_char != 0) {
        ++p;  // the escaped character is never examined
        if (s[p] == '\0') break;
      } else {
        emit(lex_kind::backslash, p, c, 0);
      }
    }
    if (quote_char != 0) {
      if (c == '#') emit(lex_kind::directive, p, c, 0);
      p = skip_to_stop(s, p + 1, kLiteralStops);
      continue;
    }
    if (is_letter(c) || c == '_') {
      // The character after the name is the walk's next one: the scanner
      // looks at it itself, so it is passed over here, unless the walk
      // takes it from its first step again.
      if (after_digit(s, p)) {
        const std::size_t end = lex_number_tail(s, p);
        out.names.push_back({0, 0, static_cast<std::uint32_t>(end - p)});
        emit(lex_kind::number_tail, p, 0, 0);
        p = end;
      } else {
        std::size_t first_len;
        const std::size_t end = lex_name_at(s, p, chain, first_len);
        lex_name n{hash_text(first_len == 0
                                 ? std::string_view(s + p, end - p)
                                 : std::string_view(chain)),
                   static_cast<std::uint32_t>(first_len),
                   static_cast<std::uint32_t>(end - p)};
        if (first_len != 0) {
          n.aux = static_cast<std::uint32_t>(out.chains.size());
          const std::uint32_t lengths[2] = {static_cast<std::uint32_t>(end - p),
                                            static_cast<std::uint32_t>(chain.size())};
          out.chains.append(reinterpret_cast<const char*>(lengths), sizeof lengths);
          out.chains += chain;
        }
        out.names.push_back(n);
        emit(lex_kind::name, p, 0, 0);
        p = end;
      }
      if (s[p] == '\0') break;
      if (!restarts_walk(s, p)) ++p;
      continue;
    }
    if (c == '\\') {
      // Done above; the line is continued from here on.
    } else if (kEventChars.has(c)) {
      emit(lex_kind::character, p, c, c == ':' && s[p + 1] == ':' ? kScope : 0);
    } else {
      pending = true;
    }
    ++p;
  }
  if (pending) emit(lex_kind::reset, p, 0, 0);
  state.in_comment = in_comment;
  state.quote_char = quote_char;
}

}  // namespace vintra
