#include "scanner/line_scanner.h"

#include <string_view>

#include "driver/run.h"
#include "symbols/classify.h"
#include "symbols/record_file.h"

namespace vintra {

namespace {

inline bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Letters, digits and '_': the characters of a name.
struct name_chars {
  bool at[256];
};
constexpr name_chars make_name_chars() {
  name_chars t{};
  for (int c = 0; c < 256; ++c)
    t.at[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              (c >= '0' && c <= '9') || c == '_';
  return t;
}
constexpr name_chars kNameChars = make_name_chars();
inline bool is_name_char(char c) {
  return kNameChars.at[static_cast<unsigned char>(c)];
}

// The characters that can change anything inside a comment (with '"' too
// while a string literal is open around it) and inside a literal: the walk
// passes every other character there without effect, so it may skip them
// all at once. The terminator always stops a skip.
struct stop_set {
  bool at[256];
};
constexpr stop_set make_stops(std::string_view chars) {
  stop_set stops{};
  stops.at[0] = true;
  for (char c : chars) stops.at[static_cast<unsigned char>(c)] = true;
  return stops;
}
constexpr stop_set kCommentStops = make_stops("#/*");
constexpr stop_set kCommentInStringStops = make_stops("#/*\"");
constexpr stop_set kLiteralStops = make_stops("#/\\\"'");

inline std::size_t skip_to_stop(const char* s, std::size_t p,
                                const stop_set& stops) {
  while (!stops.at[static_cast<unsigned char>(s[p])]) ++p;
  return p;
}

// Whether the text at p goes on with a member access: ".", "->", ")." or
// ")->".
inline bool continues_chain(const char* s, std::size_t p) {
  const char c = s[p];
  return c == '.' || (c == '-' && s[p + 1] == '>') ||
         (c == ')' && (s[p + 1] == '.' || (s[p + 1] == '-' && s[p + 2] == '>')));
}

// Drops the rest of the current line after the character at scan_pos.
void drop_rest_of_line(scan_state& st) {
  if (st.scan_pos + 1 < st.line_buf.size()) st.line_buf.resize(st.scan_pos + 1);
}

void after_reserved_word(run_state& run, scan_state& st, bool number_tail) {
  decl_state& d = run.decl;
  d.tag_pending = 0;
  if (!number_tail) {
    // The type index of a word is found once: a type word keeps its index,
    // and a word that is none is asked again only when the table grew.
    name_cache& c = run.syms.cache(st.ident_id);
    const int count = run.types.type_count();
    if (c.type_state <= 0 && c.type_state != -count) {
      const int i = type_word_index(run.types, st.ident);
      c.type_state = i != 0 ? i : -count;
    }
    if (c.type_state > 0) apply_type_keyword(d, c.type_state);
  }
  if (d.decl_type == kTypeInclude) {
    d.decl_type = 0;
    if (run.opts.xref_angle_includes || run.opts.xref_quote_includes)
      process_include(run, st.line_buf.c_str() + st.scan_pos);
    drop_rest_of_line(st);
  } else if (d.decl_type == kTypePragma ||
             (d.decl_type == kTypeError && d.in_directive)) {
    d.decl_type = 0;
    drop_rest_of_line(st);
  }
  d.member_len = 0;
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

// The walk over the current line, steps in the order that decides what a
// character means: blanks, '#', "//", comments, quotes, backslashes,
// literals, "::", identifiers, braces, then the declaration-state update.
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
      if (c == '/' && s[p + 1] == '/') return;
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
      if (extract_identifier(run, st, number_tail))
        after_reserved_word(run, st, number_tail);
      else
        after_other_identifier(run, st);
      s = st.line_buf.c_str();  // classification may replace the line
      c = s[p];
    }
    if (c == '{') {
      ++st.brace_depth;
    } else if (c == '}') {
      if (--st.brace_depth == 0) {
        if (st.in_function) write_function_record(run);
        st.in_function = 0;
      }
    }
    if (!st.continued) {
      update_declaration_state(d, c);
      if (c != ':') d.after_scope = 0;
    }
    if (c == '\0') return;
    ++p;
  }
}

}  // namespace

void toggle_quote(char c, char& quote_char) {
  if (c != '"' && c != '\'') return;
  if (quote_char == c)
    quote_char = 0;
  else if (quote_char == 0)
    quote_char = c;
}

bool extract_identifier(run_state& run, scan_state& st, bool& number_tail) {
  const char* s = st.line_buf.c_str();
  std::size_t p = st.scan_pos;
  if (p > 0 && is_digit(s[p - 1])) {
    // The tail of a number (0x1F, 10L, 1e5): letters and digits only.
    while (is_letter(s[p]) || is_digit(s[p])) ++p;
    st.scan_pos = p;
    number_tail = true;
    return true;
  }
  number_tail = false;
  int& member_len = run.decl.member_len;
  // A plain name, the usual case, is looked at where it stands in the line;
  // a member chain is put together in ident_buf.
  const std::size_t start = p;
  while (is_name_char(s[p])) ++p;
  if (!continues_chain(s, p)) {
    st.ident = std::string_view(s + start, p - start);
  } else {
    std::string& id = st.ident_buf;
    id.assign(s + start, p - start);
    for (;;) {
      const char c = s[p];
      if (c == '>' && p > 0 && s[p - 1] == '-') {
        id.push_back(c);
        ++p;
      } else if (continues_chain(s, p)) {
        if (member_len == 0) member_len = static_cast<int>(id.size());
        if (c != ')') id.push_back(c);  // (*p).x yields p.x
        ++p;
      } else {
        break;
      }
      // A run of letters, digits and '_' is copied in one piece.
      const std::size_t run_start = p;
      while (is_name_char(s[p])) ++p;
      id.append(s + run_start, p - run_start);
    }
    st.ident = id;
  }
  st.scan_pos = p;
  return find_word(run.words, st.ident, st.ident_id) == 1;
}

void scan_file(run_state& run, std::FILE* file) {
  line_reader reader(file);
  scan_state st(reader);
  for (;;) {
    if (st.continued)
      st.continued = 0;
    else
      run.decl.in_directive = 0;
    st.scan_pos = 0;
    ++st.line_no;
    if (!reader.read_line(st.line_buf)) return;
    walk_line(run, st);
  }
}

}  // namespace vintra
