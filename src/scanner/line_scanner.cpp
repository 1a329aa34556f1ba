#include "scanner/line_scanner.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "driver/run.h"
#include "scanner/chars.h"
#include "classification/classify.h"
#include "symbols/record_file.h"

namespace vintra {

namespace {

// Drops the rest of the current line after the character at scan_pos.
void drop_rest_of_line(scan_state& st) {
  if (st.scan_pos + 1 < st.line_buf.size()) st.line_buf.resize(st.scan_pos + 1);
}

// Returns whether the rest of the line was dropped (an include, pragma or
// error line).
bool after_reserved_word(run_state& run, scan_state& st, bool number_tail) {
  decl_state& d = run.decl;
  d.tag_pending = 0;
  if (!number_tail) {
    // The type index of a reserved word is found once, for good: only a
    // name that is not reserved becomes a type name (and is reserved from
    // then on), and a reserved word stays reserved.
    name_cache& c = run.syms.cache(st.ident_id);
    if (c.type_state == 0) {
      const int i = type_word_index(run.types, st.ident);
      c.type_state = i != 0 ? i : -1;
    }
    if (c.type_state > 0) apply_type_keyword(d, c.type_state);
  }
  bool dropped = false;
  if (d.decl_type == kTypeInclude) {
    d.decl_type = 0;
    if (run.opts.xref_angle_includes || run.opts.xref_quote_includes)
      process_include(run, st.line_buf.c_str() + st.scan_pos);
    drop_rest_of_line(st);
    dropped = true;
  } else if (d.decl_type == kTypePragma ||
             (d.decl_type == kTypeError && d.in_directive)) {
    d.decl_type = 0;
    drop_rest_of_line(st);
    dropped = true;
  }
  d.member_len = 0;
  return dropped;
}

void after_other_identifier(run_state& run, scan_state& st) {
  decl_state& d = run.decl;
  if (d.tag_type != 0 && !d.in_braces) d.decl_type = d.tag_type;
  if ((d.typedef_pending || d.tag_pending) && !d.in_braces) {
    if (d.tag_pending) d.tag_type = run.types.type_count();
    add_type_name(run.types, run.words, st.ident);
  } else if (d.decl_type == kTypeDefine && d.in_parens) {
    // Macro parameters and parenthesised macro text are not classified.
  } else {
    classify_identifier(run, st);
  }
  d.tag_pending = 0;
  d.member_len = 0;
}

// Steps of the walk for a character it has reached outside comments and
// literals: the brace depth, then the declaration state and the "::" mark
// unless the line is continued.
inline void pass_char(run_state& run, scan_state& st, char c) {
  if (c == '{') {
    ++st.brace_depth;
  } else if (c == '}') {
    if (--st.brace_depth == 0) {
      if (st.in_function) write_function_record(run.syms, run.records);
      st.in_function = 0;
    }
  }
  if (!st.continued) {
    update_declaration_state(run.decl, c);
    if (c != ':') run.decl.after_scope = 0;
  }
}

// The walk over the current line from scan_pos, steps in the order that
// decides what a character means: blanks, '#', "//", comments, quotes,
// backslashes, literals, "::", identifiers, braces, then the
// declaration-state update. (The lexer does the same steps up to the
// identifiers, for lines it reads ahead.)
void walk_line(run_state& run, scan_state& st) {
  decl_state& d = run.decl;
  for (;;) {
    const char* s = st.line_buf.c_str();
    std::size_t& p = st.scan_pos;
    while (is_blank(s[p])) ++p;
    if (s[p] == '\0') return;
    char c = s[p];
    if (c == '#') {
      d.in_directive = 1;
    } else {
      if (c == '/' && s[p + 1] == '/' && !st.in_comment && st.quote_char == 0)
        return;
      if (c == '/' && s[p + 1] == '*') {
        st.in_comment = 1;
      } else if (st.in_comment) {
        if ((c == '*' && s[p + 1] == '/') || (st.quote_char == '"' && c == '"'))
          st.in_comment = 0;
      }
    }
    if (st.in_comment) {
      p = skip_to_stop(s, p + 1,
                       st.quote_char == '"' ? kCommentInStringStops : kCommentStops);
      continue;
    }
    toggle_quote(c, st.quote_char);
    if (c == '\\') {
      if (st.quote_char != 0) {
        ++p;  // the escaped character is never examined
        if (s[p] == '\0') return;
      } else {
        st.continued = 1;
      }
    }
    if (st.quote_char != 0) {
      p = skip_to_stop(s, p + 1, kLiteralStops);
      continue;
    }
    if (c == ':' && s[p + 1] == ':' && st.in_function) d.after_scope = 1;
    if (is_letter(c) || c == '_') {
      bool number_tail = false;
      bool dropped = false;
      if (extract_identifier(run, st, number_tail))
        dropped = after_reserved_word(run, st, number_tail);
      else
        after_other_identifier(run, st);
      s = st.line_buf.c_str();  // classification may replace the line
      if (!dropped && restarts_walk(s, p)) continue;
      c = s[p];
    }
    pass_char(run, st, c);
    if (c == '\0') return;
    ++p;
  }
}

enum class applied {
  all,        // every event was applied
  line_done,  // the walk ended the line after a name
  moved,      // classification moved the walk: it goes on after scan_pos
};

// Applies the events [first, last) of a line, whose names start at
// out.names[name]. After each name the walk looks at the character where
// classification left it; when that is not where the lexer went on (the
// line was cut, or replaced by a later one, or the walk skipped ahead), the
// remaining events no longer hold.
applied apply_events(run_state& run, scan_state& st, const lex_output& out,
                     std::size_t first, std::size_t last, std::size_t name) {
  decl_state& d = run.decl;
  for (std::size_t i = first; i < last; ++i) {
    const lex_event& ev = out.events[i];
    if ((ev.flags & kResetBefore) && !st.continued) d.after_scope = 0;
    switch (ev.kind) {
      case lex_kind::character:
        if (ev.c == '#') d.in_directive = 1;
        if ((ev.flags & kScope) && st.in_function) d.after_scope = 1;
        pass_char(run, st, ev.c);
        continue;
      case lex_kind::directive:
        d.in_directive = 1;
        continue;
      case lex_kind::backslash:
        st.continued = 1;
        continue;
      case lex_kind::reset:
        continue;
      case lex_kind::number_tail:
      case lex_kind::name:
        break;
    }
    const int line_no = st.line_no;
    const std::size_t size = st.line_buf.size();
    const lex_name& n = out.names[name];
    // The memo slot of a name a few names on is loaded meanwhile. (Loading
    // what the name caches know of a nearer name as well was slower: the
    // loads ahead then wait for one another.)
    constexpr std::size_t kSlotAhead = 16;
    if (name + kSlotAhead < out.names.size())
      run.words.memo.prefetch(out.names[name + kSlotAhead].hash);
    ++name;
    const std::size_t end = out.end(ev, n);
    st.scan_pos = end;
    bool dropped = false;
    if (ev.kind == lex_kind::number_tail) {
      dropped = after_reserved_word(run, st, true);
    } else {
      if (n.first_len == 0) {
        st.ident = std::string_view(st.line_buf.data() + ev.pos, end - ev.pos);
      } else {
        st.ident = out.chain(n);
        if (d.member_len == 0) d.member_len = static_cast<int>(n.first_len);
      }
      if (find_word(run.words, st.ident, n.hash, st.ident_id) == 1)
        dropped = after_reserved_word(run, st, false);
      else
        after_other_identifier(run, st);
    }
    // A character that takes the walk back to its first step is where the
    // lexer went on too (classification never leaves the walk on one).
    if (!dropped && restarts_walk(st.line_buf.c_str(), st.scan_pos)) continue;
    const char c = st.line_buf.c_str()[st.scan_pos];
    pass_char(run, st, c);
    if (c == '\0') return applied::line_done;
    if (dropped || st.scan_pos != end || st.line_no != line_no ||
        st.line_buf.size() != size)
      return applied::moved;
  }
  return applied::all;
}

// Keeps the brace depth across the branches of a conditional directive
// (#if, #ifdef, #ifndef, #elif, #elifdef, #elifndef, #else, #endif) in the
// current line: each branch starts at the depth of its #if, and the group
// ends at the depth its first branch reached. A stray #else or #endif
// changes nothing.
void follow_conditional(scan_state& st) {
  switch (conditional_of(st.line_buf.c_str())) {
    case conditional::none:
      return;
    case conditional::opens:
      st.conditionals.push_back({st.brace_depth, 0, false});
      return;
    case conditional::branch:
      if (st.conditionals.empty()) return;
      if (!st.conditionals.back().branched) {
        st.conditionals.back().branched = true;
        st.conditionals.back().result = st.brace_depth;
      }
      st.brace_depth = st.conditionals.back().depth;
      return;
    case conditional::closes:
      if (st.conditionals.empty()) return;
      if (st.conditionals.back().branched) st.brace_depth = st.conditionals.back().result;
      st.conditionals.pop_back();
      return;
  }
}

// The line of a lexed file that starts at offset, when the lexer lexed one
// there; cursor is where the last search ended (lines are read in order).
const lexed_line* find_lexed_line(const lexed_file& file, long offset,
                                  std::size_t& cursor) {
  const std::size_t n = file.lines.size() - 1;
  while (cursor < n && file.lines[cursor].offset() < offset) ++cursor;
  if (cursor < n && file.lines[cursor].offset() == offset)
    return &file.lines[cursor++];
  return nullptr;
}

void scan_lines(run_state& run, line_reader& reader, const lexed_file* lexed) {
  // The scan state is kept off the stack: headers nest a scan in a scan,
  // thousands deep.
  const auto state = std::make_unique<scan_state>(reader);
  scan_state& st = *state;
  std::size_t cursor = 0;
  for (;;) {
    // Only a line that starts outside comments, literals and a continued
    // line can be a conditional directive.
    const bool fresh_line = st.continued == 0 && st.in_comment == 0 && st.quote_char == 0;
    if (st.continued)
      st.continued = 0;
    else
      run.decl.in_directive = 0;
    st.scan_pos = 0;
    ++st.line_no;
    const long offset = reader.tell();
    const lexed_line* line =
        lexed != nullptr ? find_lexed_line(*lexed, offset, cursor) : nullptr;
    if (line == nullptr) {
      if (!reader.read_line(st.line_buf)) return;
      if (fresh_line) follow_conditional(st);
      walk_line(run, st);
      continue;
    }
    const std::size_t length = line[1].offset() - line->offset();
    if (line->entry_state() != lexed_line::state_bits(st.in_comment, st.quote_char)) {
      reader.read_known_line(st.line_buf, length);
      if (fresh_line) follow_conditional(st);
      walk_line(run, st);
      continue;
    }
    // A line without names is not even copied: its events carry their
    // characters, and nothing else looks at its text (a line without events
    // is in a comment, say, or blank). A conditional directive has a name.
    applied result = applied::all;
    if (line->first_name == line[1].first_name) {
      reader.skip_known_line(length);
      if (line->first_event != line[1].first_event)
        result = apply_events(run, st, lexed->out, line->first_event,
                              line[1].first_event, line->first_name);
    } else {
      reader.read_known_line(st.line_buf, length);
      if (fresh_line) follow_conditional(st);
      result = apply_events(run, st, lexed->out, line->first_event,
                            line[1].first_event, line->first_name);
    }
    switch (result) {
      case applied::all:
        if (line->newline()) pass_char(run, st, '\n');
        st.in_comment = lexed_line::comment_of(line->exit_state());
        st.quote_char = lexed_line::quote_of(line->exit_state());
        break;
      case applied::line_done:
        st.in_comment = 0;
        st.quote_char = 0;
        break;
      case applied::moved:
        // In the middle of the line (or of a later one): outside any
        // comment or literal, after the character the walk looked at.
        st.in_comment = 0;
        st.quote_char = 0;
        ++st.scan_pos;
        walk_line(run, st);
        break;
    }
  }
}

}  // namespace

bool extract_identifier(run_state& run, scan_state& st, bool& number_tail) {
  const char* s = st.line_buf.c_str();
  const std::size_t p = st.scan_pos;
  number_tail = after_digit(s, p);
  if (number_tail) {
    st.scan_pos = lex_number_tail(s, p);
    return true;
  }
  std::size_t first_len;
  const std::size_t end = lex_name_at(s, p, st.ident_buf, first_len);
  if (first_len == 0) {
    st.ident = std::string_view(s + p, end - p);
  } else {
    st.ident = st.ident_buf;
    if (run.decl.member_len == 0) run.decl.member_len = static_cast<int>(first_len);
  }
  st.scan_pos = end;
  return find_word(run.words, st.ident, st.ident_id) == 1;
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
    if (ev.kind != lex_kind::name || n.first_len != 0 || n.aux != kInclude.size() ||
        std::memcmp(line + ev.pos, kInclude.data(), kInclude.size()) != 0)
      continue;
    char closing;
    const std::string_view header =
        include_name(line + ev.pos + kInclude.size(), closing);
    if (!header.empty()) file.includes.push_back({std::string(header), closing});
  }
}

// Lexes one line as read_line gives it (its line feed kept, a carriage
// return before it dropped), ended by a NUL, which starts at offset.
void lex_one_line(const char* line, std::size_t offset, lex_state& state,
                  lexed_file& file) {
  lexed_line entry{static_cast<std::uint32_t>(offset),
                   static_cast<std::uint32_t>(file.out.events.size()),
                   static_cast<std::uint32_t>(file.out.names.size())};
  const std::uint32_t entry_state = lexed_line::state_bits(state.in_comment, state.quote_char);
  lex_line(line, state, file.out);
  note_includes(line, file, entry.first_event, entry.first_name);
  const std::uint32_t exit_state = lexed_line::state_bits(state.in_comment, state.quote_char);
  entry.offset_and_states |= (entry_state | exit_state << 3) << lexed_line::kStateShift;
  // The line feed, when the walk reaches it, is its last event: kept as
  // a flag of the line. (Its "::" reset needs no flag: the line feed
  // itself resets that mark under the same condition.)
  std::vector<lex_event>& events = file.out.events;
  if (events.size() > entry.first_event && events.back().kind == lex_kind::character &&
      events.back().c == '\n') {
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

void scan_file(run_state& run, std::FILE* file) {
  const auto reader = std::make_unique<line_reader>(file);
  scan_lines(run, *reader, nullptr);
}

void scan_file(run_state& run, line_reader& reader, const lexed_file& lexed) {
  scan_lines(run, reader, &lexed);
}

}  // namespace vintra
