#include "scanner/lexer.h"

#include <string_view>

#include "base/hash.h"
#include "scanner/chars.h"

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
void lex_line(const char* s, lex_state& state, lex_output& out,
              std::size_t from) {
  std::size_t p = from;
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
      p = skip_to_stop(
          s, p + 1, quote_char == '"' ? kCommentInStringStops : kCommentStops);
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
        lex_name n{hash_text(first_len == 0 ? std::string_view(s + p, end - p)
                                            : std::string_view(chain)),
                   static_cast<std::uint32_t>(first_len),
                   static_cast<std::uint32_t>(end - p)};
        if (first_len != 0) {
          n.aux = static_cast<std::uint32_t>(out.chains.size());
          const std::uint32_t lengths[2] = {
              static_cast<std::uint32_t>(end - p),
              static_cast<std::uint32_t>(chain.size())};
          out.chains.append(reinterpret_cast<const char*>(lengths),
                            sizeof lengths);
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

namespace {

// Notes the header names after the word "include" in the line's events from
// first on, whose names start at file.out.names[name]. The line is the text
// up to its first NUL.
void note_includes(const char* line, lexed_file& file, std::size_t first,
                   std::size_t name) {
  constexpr std::string_view kInclude = "include";
  const std::vector<lex_event>& events = file.out.events;
  for (std::size_t i = first; i < events.size(); ++i) {
    const lex_event& ev = events[i];
    if (ev.kind != lex_kind::name && ev.kind != lex_kind::number_tail) continue;
    const lex_name& n = file.out.names[name++];
    // A plain name of seven letters: the bytes compared are all in the line.
    if (ev.kind != lex_kind::name || n.first_len != 0 ||
        n.aux != kInclude.size() ||
        std::memcmp(line + ev.pos, kInclude.data(), kInclude.size()) != 0)
      continue;
    char closing;
    const std::string_view header =
        include_name(line + ev.pos + kInclude.size(), closing);
    if (!header.empty())
      file.includes.push_back({std::string(header), closing});
  }
}

// Lexes one line as read_line gives it (its line feed kept, a carriage
// return before it dropped), ended by a NUL, which starts at offset.
void lex_one_line(const char* line, std::size_t offset, lex_state& state,
                  lexed_file& file) {
  lexed_line entry{static_cast<std::uint32_t>(offset),
                   static_cast<std::uint32_t>(file.out.events.size()),
                   static_cast<std::uint32_t>(file.out.names.size())};
  const std::uint32_t entry_state =
      lexed_line::state_bits(state.in_comment, state.quote_char);
  lex_line(line, state, file.out);
  note_includes(line, file, entry.first_event, entry.first_name);
  const std::uint32_t exit_state =
      lexed_line::state_bits(state.in_comment, state.quote_char);
  entry.offset_and_states |= (entry_state | exit_state << 3)
                             << lexed_line::kStateShift;
  // The line feed, when the walk reaches it, is its last event: kept as
  // a flag of the line. (Its "::" reset needs no flag: the line feed
  // itself resets that mark under the same condition.)
  std::vector<lex_event>& events = file.out.events;
  if (events.size() > entry.first_event &&
      events.back().kind == lex_kind::character && events.back().c == '\n') {
    events.pop_back();
    entry.offset_and_states |= lexed_line::kNewline;
  }
  file.lines.push_back(entry);
}

void end_lexed_file(std::size_t size, lexed_file& file) {
  file.lines.push_back({static_cast<std::uint32_t>(size),
                        static_cast<std::uint32_t>(file.out.events.size()),
                        static_cast<std::uint32_t>(file.out.names.size())});
}

}  // namespace

void lex_file(line_reader& reader, lexed_file& file) {
  std::string line;
  lex_state state;
  for (;;) {
    const long offset = reader.tell();
    if (!reader.read_line(line)) break;
    lex_one_line(line.c_str(), static_cast<std::size_t>(offset), state, file);
  }
  end_lexed_file(static_cast<std::size_t>(reader.tell()), file);
  reader.seek(0);
}

void lex_text(char* text, std::size_t size, lexed_file& file) {
  lex_state state;
  std::size_t begin = 0;
  while (begin < size) {
    char* const line = text + begin;
    char* const nl = static_cast<char*>(std::memchr(line, '\n', size - begin));
    // Each line is lexed where it lies, made for a moment into the text
    // that read_line would give: a NUL after its line feed, and a
    // carriage return before the line feed turned into the line feed.
    char* end = text + size;
    char* cr = nullptr;
    std::size_t next = size;
    if (nl != nullptr) {
      next = static_cast<std::size_t>(nl - text) + 1;
      end = nl + 1;
      if (nl > line && nl[-1] == '\r') {
        cr = nl - 1;
        *cr = '\n';
        end = nl;
      }
    }
    const char saved = *end;
    *end = '\0';
    lex_one_line(line, begin, state, file);
    *end = saved;
    if (cr != nullptr) *cr = '\r';
    begin = next;
  }
  end_lexed_file(size, file);
}

std::string_view include_name(const char* text, char& closing) {
  const char* p = text;
  while (*p != '\0' && *p != '<' && *p != '"') ++p;
  if (*p != '\0') ++p;
  const char* start = p;
  while (*p != '\0' && *p != '>' && *p != '"') ++p;
  closing = *p;
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

}  // namespace vintra
