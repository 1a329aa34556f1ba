#include "symbols/classify.h"

#include <cstdint>
#include <cstring>

#include "driver/run.h"
#include "scanner/chars.h"
#include "scanner/line_scanner.h"

namespace vintra {

namespace {

// Appends a call_ref for the callee to cur_func's calls list unless the list
// holds its name. A list begun in this body epoch is searched through the
// names' caches. Otherwise (cur_func came back to a body that never closed)
// a long list is searched through the set of its names beside it, so a body
// calling thousands of functions is not searched end to end for each call;
// the set is rebuilt whenever it does not match the list (the list is
// emptied when the body's block is written).
void add_call(symbol_tables& sy, const func_rec& callee, std::uint32_t id,
              int module) {
  std::vector<call_ref>& calls = sy.cur_func->calls;
  const std::string_view name = callee.name;
  name_cache& c = sy.body_cache(id);
  if (c.in_calls) return;
  c.in_calls = 1;
  if (!sy.calls_complete) {
    constexpr std::size_t kIndexFrom = 16;
    if (calls.size() < kIndexFrom) {
      for (const call_ref& r : calls)
        if (r.name == name) return;
    } else {
      auto& set = sy.cur_func->call_names;
      if (!set) set = std::make_unique<name_set>();
      auto& names = *set;
      if (names.size() != calls.size()) {
        names.clear();
        for (const call_ref& r : calls) names.emplace(r.name);
      }
      if (!names.emplace(name).second) return;
    }
  }
  calls.push_back({name, module});
}

// The position of the first ')' at or after pos in the current line, whose
// text ends at its first NUL; npos when there is none. One search answers
// every later start up to the ')' it found, so a long line of names and
// '(' is searched once, not once per name. line_no names the line in
// line_buf: it changes whenever the line does.
std::size_t first_close_in_line(scan_state& st, std::size_t pos) {
  if (st.close_line_no != st.line_no || pos < st.close_from ||
      pos > st.close_at) {
    const char* s = st.line_buf.c_str();
    const char* close = std::strchr(s + pos, ')');
    st.close_line_no = st.line_no;
    st.close_from = pos;
    st.close_at = close == nullptr ? std::string::npos
                                   : static_cast<std::size_t>(close - s);
  }
  return st.close_at;
}

// Reads ahead from the line after the current one to the first line holding
// a ')'; nullptr when the file ends first, and the file then stays at its
// end. Otherwise the file position is unchanged: the lines read are given
// back. The line found is kept with its span of the file, so a later
// read-ahead from anywhere in that span reuses it instead of reading the
// same lines again.
const ahead_result* read_ahead(scan_state& st) {
  ahead_result& a = st.ahead;
  const long from = st.reader.tell();
  if (a.from != -1 && from >= a.from && from <= a.to) return &a;
  int lines_read = 0;
  long line_start = from;
  for (;;) {
    if (!st.reader.read_line(a.text)) {
      a.from = a.to = -1;
      return nullptr;
    }
    ++lines_read;
    const char* close = std::strchr(a.text.c_str(), ')');
    if (close != nullptr) {
      a.close = static_cast<std::size_t>(close - a.text.c_str());
      break;
    }
    line_start = st.reader.tell();
  }
  a.from = from;
  a.to = line_start;
  a.after = st.reader.tell();
  a.line_no = st.line_no + lines_read;
  st.reader.seek(from);
  return &a;
}

void file_use(run_state& run, std::string_view name, std::uint32_t id,
              int line) {
  symbol_tables& sy = run.syms;
  decl_state& d = run.decl;
  const record_context ctx = run.ctx();
  const int saved = d.decl_type;
  d.decl_type = 0;
  // A plain name is its own base; a member chain's base is a name of its
  // own, with an id of its own.
  const bool plain = d.member_len == 0;
  const std::string_view base =
      plain ? name : name.substr(0, static_cast<std::size_t>(d.member_len));
  const std::uint32_t base_id = plain ? id : intern_word(run.words, base);
  // A local base gives its type (take_type finds it and copies the type in
  // one look-up); after "::" the name is a global whatever the locals hold.
  if (!d.after_scope &&
      note_local(sy, base_id, base, line, take_type, ctx) == 1) {
    note_local(sy, id, name, line, note, ctx);
  } else {
    note_global(sy, base_id, base, line, take_type, ctx);
    note_global(sy, id, name, line, note, ctx);
    d.global_use = 1;
    note_used(sy, id, name, line, ctx);
    d.global_use = 0;
  }
  d.decl_type = saved;
}

void record_identifier(run_state& run, std::string_view name, std::uint32_t id,
                       int line, int brace_depth, record_kind kind) {
  symbol_tables& sy = run.syms;
  decl_state& d = run.decl;
  const record_context ctx = run.ctx();
  switch (kind) {
    case definition: {
      func_rec* f = find_func_cached(sy, id, name, ctx);
      sy.set_cur_func(f);
      // The table keeps one record per name: a second definition replaces
      // the first, and the user is told which one the report describes.
      if (f->line > 0)
        std::fprintf(run.err,
                     "vintra: %s:%d: %.*s() is also defined at %s:%d; the "
                     "report describes the later one\n",
                     run.modules.name(ctx.cur_module).c_str(), line,
                     static_cast<int>(name.size()), name.data(),
                     run.modules.name(f->module).c_str(), f->line);
      f->line = line;
      f->module = ctx.cur_module;
      break;
    }
    case declaration: {
      func_rec* f = find_func_cached(sy, id, name, ctx);
      sy.set_cur_func(f);
      if (f->users.empty() || f->users.back().line != line)
        f->users.push_back({line, ctx.cur_module});
      if (f->line == 0) f->line = -1;
      break;
    }
    case call: {
      func_rec* callee = find_func_cached(sy, id, name, ctx);
      add_call(sy, *callee, id, ctx.cur_module);
      if (callee->users.empty() || callee->users.back().line != line ||
          callee->users.back().module != ctx.cur_module)
        callee->users.push_back({line, ctx.cur_module});
      if (callee->line == -1) {
        callee->line = 0;
        callee->module = 0;
      }
      break;
    }
    case variable:
      if (brace_depth == 0 && d.in_brackets == 0) {
        note_var(sy.params_root, name, line, note, ctx);
        note_local(sy, id, name, line, note, ctx);
      } else if (d.in_init == 0 && d.in_braces == 0 && d.in_brackets == 0 &&
                 d.decl_type != 0) {
        note_local(sy, id, name, line, note, ctx);
      } else {
        file_use(run, name, id, line);
      }
      break;
  }
}

}  // namespace

void record_identifier(run_state& run, std::string_view name, int line,
                       int brace_depth, record_kind kind) {
  record_identifier(run, name, intern_word(run.words, name), line, brace_depth,
                    kind);
}

void classify_identifier(run_state& run, scan_state& st) {
  decl_state& d = run.decl;
  const std::string_view name = st.ident;
  std::size_t t = st.scan_pos;
  const char* s = st.line_buf.c_str();
  if (!d.in_directive)
    while (is_blank(s[t])) ++t;

  if (s[t] == '(') {
    if (st.in_function) {
      record_identifier(run, name, st.ident_id, st.line_no, st.brace_depth, call);
      return;
    }
    // Outside a function: read ahead to the first ')' (not the matching
    // one) and look at what follows it. When the file ends first, the name
    // is a global and the file stays at its end.
    const std::string* text = &st.line_buf;
    std::size_t close = first_close_in_line(st, t);
    int lines_read = 0;
    if (close == std::string::npos) {
      if (const ahead_result* ahead = read_ahead(st)) {
        text = &ahead->text;
        close = ahead->close;
        lines_read = ahead->line_no - st.line_no;
      }
    }
    if (close != std::string::npos) {
      const char* after = text->c_str() + close + 1;
      while (is_blank(*after)) ++after;
      const char c = *after;
      if (c == ',' || c == ';' || d.in_directive) {
        record_identifier(run, name, st.ident_id, st.line_no, st.brace_depth,
                          declaration);
        // The scanner goes on from the character just before c: the ')'
        // itself, or the last blank before c, in the line holding the ')'.
        const std::size_t before =
            static_cast<std::size_t>(after - text->c_str()) - 1;
        if (lines_read != 0) {
          st.reader.seek(st.ahead.after);
          st.line_buf.swap(st.ahead.text);
          st.ahead.from = st.ahead.to = -1;
        }
        st.line_no += lines_read;
        st.scan_pos = before;
        return;
      }
      // Otherwise the lines read ahead are given back: they are scanned next.
      if (c == '\n' || c == '/') {
        record_identifier(run, name, st.ident_id, st.line_no, st.brace_depth,
                          definition);
        st.in_function = 1;
        d.in_param_list = 1;
        d.decl_type = 0;
        return;
      }
    }
  }
  if (st.in_function)
    record_identifier(run, name, st.ident_id, st.line_no, st.brace_depth,
                      variable);
  else
    note_global(run.syms, st.ident_id, name, st.line_no, note, run.ctx());
}

}  // namespace vintra
