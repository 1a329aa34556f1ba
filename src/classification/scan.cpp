#include "classification/scan.h"

#include <memory>

#include "base/files.h"
#include "classification/classify.h"
#include "scanner/chars.h"

namespace vintra {

namespace {

// Returns whether the rest of the line was dropped (an include, pragma or
// error line).
bool after_reserved_word(scan_context& scan, file_walk& w, bool number_tail) {
  decl_state& d = scan.decl;
  d.tag_pending = 0;
  if (!number_tail) {
    // The type index of a reserved word is found once, for good: only a
    // name that is not reserved becomes a type name (and is reserved from
    // then on), and a reserved word stays reserved.
    name_cache& c = scan.syms.cache(w.ident_id);
    if (c.type_state == 0) {
      const int i = type_word_index(scan.types, w.ident);
      c.type_state = i != 0 ? i : -1;
    }
    if (c.type_state > 0) apply_type_keyword(d, c.type_state);
  }
  bool dropped = false;
  if (d.decl_type == kTypeInclude) {
    d.decl_type = 0;
    if (scan.opts.xref_angle_includes || scan.opts.xref_quote_includes)
      process_include(scan, w.src.text().c_str() + w.scan_pos);
    w.src.drop_after(w.scan_pos);
    dropped = true;
  } else if (d.decl_type == kTypePragma ||
             (d.decl_type == kTypeError && d.in_directive)) {
    d.decl_type = 0;
    w.src.drop_after(w.scan_pos);
    dropped = true;
  }
  d.member_len = 0;
  return dropped;
}

void after_other_identifier(scan_context& scan, file_walk& w) {
  decl_state& d = scan.decl;
  if (d.tag_type != 0 && !d.in_braces) d.decl_type = d.tag_type;
  if ((d.typedef_pending || d.tag_pending) && !d.in_braces) {
    if (d.tag_pending) d.tag_type = scan.types.type_count();
    add_type_name(scan.types, scan.words, w.ident);
  } else if (d.decl_type == kTypeDefine && d.in_parens) {
    // Macro parameters and parenthesised macro text are not classified.
  } else {
    classify_identifier(scan, w);
  }
  d.tag_pending = 0;
  d.member_len = 0;
}

// What the walk does with a character outside comments and literals: the
// brace depth, then the declaration state and the "::" mark unless the line
// is continued.
inline void pass_char(scan_context& scan, file_walk& w, char c) {
  if (c == '{') {
    ++w.brace_depth;
  } else if (c == '}') {
    if (--w.brace_depth == 0) {
      if (w.in_function) write_function_record(scan.syms, scan.records);
      w.in_function = 0;
    }
  }
  if (!w.continued) {
    update_declaration_state(scan.decl, c);
    if (c != ':') scan.decl.after_scope = 0;
  }
}

enum class applied {
  all,        // every event was applied
  line_done,  // the walk ended the line after a name
  moved,      // classification moved the walk: it goes on after scan_pos
};

// Applies the events [first, last) of the current line, whose names start
// at out.names[name]. After each name the walk looks at the character where
// classification left it; when that is not where the lexer went on (the
// line was cut, or replaced by a later one, or the walk skipped ahead), the
// remaining events no longer hold.
applied apply_events(scan_context& scan, file_walk& w, const lex_output& out,
                     std::size_t first, std::size_t last, std::size_t name) {
  decl_state& d = scan.decl;
  for (std::size_t i = first; i < last; ++i) {
    const lex_event& ev = out.events[i];
    if ((ev.flags & kResetBefore) && !w.continued) d.after_scope = 0;
    switch (ev.kind) {
      case lex_kind::character:
        if (ev.c == '#') d.in_directive = 1;
        if ((ev.flags & kScope) && w.in_function) d.after_scope = 1;
        pass_char(scan, w, ev.c);
        continue;
      case lex_kind::directive:
        d.in_directive = 1;
        continue;
      case lex_kind::backslash:
        w.continued = 1;
        continue;
      case lex_kind::reset:
        continue;
      case lex_kind::number_tail:
      case lex_kind::name:
        break;
    }
    const int line_no = w.src.line_no();
    const std::size_t size = w.src.text().size();
    const lex_name& n = out.names[name];
    // The memo slot of a name a few names on is loaded meanwhile.
    constexpr std::size_t kSlotAhead = 16;
    if (name + kSlotAhead < out.names.size())
      scan.words.memo.prefetch(out.names[name + kSlotAhead].hash);
    ++name;
    const std::size_t end = out.end(ev, n);
    w.scan_pos = end;
    bool dropped = false;
    if (ev.kind == lex_kind::number_tail) {
      dropped = after_reserved_word(scan, w, true);
    } else {
      if (n.first_len == 0) {
        w.ident = std::string_view(w.src.text().data() + ev.pos, end - ev.pos);
      } else {
        w.ident = out.chain(n);
        if (d.member_len == 0) d.member_len = static_cast<int>(n.first_len);
      }
      if (find_word(scan.words, w.ident, n.hash, w.ident_id) == 1)
        dropped = after_reserved_word(scan, w, false);
      else
        after_other_identifier(scan, w);
    }
    // A character that takes the walk back to its first step is where the
    // lexer went on too (classification never leaves the walk on one).
    const char* s = w.src.text().c_str();
    if (!dropped && restarts_walk(s, w.scan_pos)) continue;
    const char c = s[w.scan_pos];
    pass_char(scan, w, c);
    if (c == '\0') return applied::line_done;
    if (dropped || w.scan_pos != end || w.src.line_no() != line_no ||
        w.src.text().size() != size)
      return applied::moved;
  }
  return applied::all;
}

// The walk's comment and literal state after events were applied: the
// state the line ends in when every event was, else none (the walk stands
// after a name, outside comments and literals).
void settle(file_walk& w, applied result, int in_comment, char quote_char) {
  const bool all = result == applied::all;
  w.in_comment = all ? in_comment : 0;
  w.quote_char = all ? quote_char : 0;
}

// Walks the current line from scan_pos: its rest is lexed from there, in
// the walk's comment and literal state, and applied. When classification
// moves the walk, it goes on after the character it was moved to.
void walk_line(scan_context& scan, file_walk& w) {
  for (;;) {
    w.events.clear();
    lex_state state{w.in_comment, w.quote_char};
    lex_line(w.src.text().c_str(), state, w.events, w.scan_pos);
    const applied result =
        apply_events(scan, w, w.events, 0, w.events.events.size(), 0);
    settle(w, result, state.in_comment, state.quote_char);
    if (result != applied::moved) return;
    ++w.scan_pos;
  }
}

// Keeps the brace depth across the branches of a conditional directive in
// the current line: each branch starts at the depth of its #if, and the
// group ends at the depth its first branch reached. A stray #else or #endif
// changes nothing.
void follow_conditional(file_walk& w) {
  switch (conditional_of(w.src.text().c_str())) {
    case conditional::none:
      return;
    case conditional::opens:
      w.conditionals.push_back({w.brace_depth, 0, false});
      return;
    case conditional::branch:
      if (w.conditionals.empty()) return;
      if (!w.conditionals.back().branched) {
        w.conditionals.back().branched = true;
        w.conditionals.back().result = w.brace_depth;
      }
      w.brace_depth = w.conditionals.back().depth;
      return;
    case conditional::closes:
      if (w.conditionals.empty()) return;
      if (w.conditionals.back().branched)
        w.brace_depth = w.conditionals.back().result;
      w.conditionals.pop_back();
      return;
  }
}

void scan_lines(scan_context& scan, line_reader& reader,
                const lexed_file* lexed) {
  // The walk is kept off the stack: headers nest a scan in a scan,
  // thousands deep.
  const auto cursor = std::make_unique<source_cursor>(reader, lexed);
  const auto walk = std::make_unique<file_walk>(*cursor);
  file_walk& w = *walk;
  for (;;) {
    // Only a line that starts outside comments, literals and a continued
    // line can be a conditional directive.
    const bool fresh_line =
        w.continued == 0 && w.in_comment == 0 && w.quote_char == 0;
    if (w.continued)
      w.continued = 0;
    else
      scan.decl.in_directive = 0;
    w.scan_pos = 0;
    const source_line line = w.src.next(w.in_comment, w.quote_char);
    if (line.end) return;
    if (line.has_text && fresh_line && starts_directive(w.src.text().c_str()))
      follow_conditional(w);
    if (line.lexed == nullptr) {
      walk_line(scan, w);
      continue;
    }
    const lexed_line& l = *line.lexed;
    const applied result =
        l.first_event == (&l)[1].first_event
            ? applied::all
            : apply_events(scan, w, lexed->out, l.first_event,
                           (&l)[1].first_event, l.first_name);
    if (result == applied::all && l.newline()) pass_char(scan, w, '\n');
    settle(w, result, lexed_line::comment_of(l.exit_state()),
           lexed_line::quote_of(l.exit_state()));
    if (result == applied::moved) {
      ++w.scan_pos;
      walk_line(scan, w);
    }
  }
}

}  // namespace

void scan_file(scan_context& scan, std::FILE* file) {
  const auto reader = std::make_unique<line_reader>(file);
  scan_lines(scan, *reader, nullptr);
}

void scan_file(scan_context& scan, line_reader& reader,
               const lexed_file& lexed) {
  scan_lines(scan, reader, &lexed);
}

void scan_source_file(scan_context& scan, source_file& f) {
  if (f.reader != nullptr)
    scan_file(scan, *f.reader, f.lexed);
  else
    scan_file(scan, f.file.get());
}

namespace {

// A header that an include line names, and the file it was found in.
struct found_header {
  std::string name;
  source_file file;
};

// Looks for a header along the include paths and opens it. When it opens,
// enters it in the module table as included by the current module and
// returns its index; else returns 0. Kept out of process_include, whose
// frame is on the stack once for each header being scanned (headers nest
// thousands deep).
[[gnu::noinline]] int open_header(scan_context& scan, found_header& h) {
  for (const std::string& prefix : scan.opts.include_paths) {
    const std::string path = prefix + h.name;
    const bool read_ahead =
        scan.files != nullptr && scan.files->take_header(path, h.file);
    if (!read_ahead) h.file.file.reset(open_regular_file(path));
    if (h.file.opened())
      return scan.modules.add(h.name, path, scan.modules.cur_module);
    if (read_ahead) break;
  }
  return 0;
}

}  // namespace

void process_include(scan_context& scan, const char* text) {
  char closing;
  const std::string_view name = include_name(text, closing);
  if (name.empty()) return;
  if (!((closing == '"' && scan.opts.xref_quote_includes) ||
        (closing == '>' && scan.opts.xref_angle_includes)))
    return;
  if (scan.modules.contains(name)) return;
  const auto header = std::make_unique<found_header>();
  header->name = name;
  const int includer = scan.modules.cur_module;
  const int module = open_header(scan, *header);
  if (module == 0) {
    if (scan.out != nullptr)
      std::fprintf(scan.out, "* * * Unable to open: %s\n",
                   header->name.c_str());
    scan.modules.add_missing(includer, header->name);
    return;
  }
  ++scan.include_depth;
  if (scan.out != nullptr) {
    for (int i = 0; i < scan.include_depth; ++i) std::fputs("  ", scan.out);
    std::fprintf(scan.out, "Header: %s\n", header->name.c_str());
  }
  scan.modules.cur_module = module;
  scan_source_file(scan, header->file);
  scan.modules.cur_module = includer;
  --scan.include_depth;
}

}  // namespace vintra
