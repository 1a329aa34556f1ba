#include "classification/classify.h"

#include <algorithm>
#include <cstdint>
#include <vector>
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

// A look-ahead's walk through the text after a '(': the '(' not yet closed
// (their keys), and whether it is inside a block comment or a literal.
struct paren_walk {
  std::vector<std::uint64_t> open;
  bool in_comment = false;
  char quote = 0;
};

// Walks the line s (number line_no, from file offset start to end) from p,
// counting parentheses and passing over literals (with their escapes) and
// comments, and notes where each '(' closes. True when the first '(' closed.
bool walk_parens(const char* s, std::size_t p, int line_no, long start, long end,
                 paren_walk& w, std::vector<close_memo::entry>& found) {
  for (;; ++p) {
    const char c = s[p];
    if (c == '\0') return false;
    if (w.in_comment) {
      if (c == '*' && s[p + 1] == '/') {
        w.in_comment = false;
        ++p;
      }
      continue;
    }
    if (w.quote != 0) {
      if (c == '\\') {
        if (s[p + 1] != '\0') ++p;
      } else if (c == w.quote) {
        w.quote = 0;
      }
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
        w.quote = c;
        break;
      case '/':
        if (s[p + 1] == '/') return false;
        if (s[p + 1] == '*') {
          w.in_comment = true;
          ++p;
        }
        break;
      case '(':
        w.open.push_back(close_memo::key(line_no, p));
        break;
      case ')': {
        std::size_t a = p + 1;
        while (is_blank(s[a])) ++a;
        found.push_back({w.open.back(), {line_no, a - 1, s[a], start, end}});
        w.open.pop_back();
        if (w.open.empty()) return true;
        break;
      }
      default:
        break;
    }
  }
}

// Finds the ')' that closes the '(' at pos of the current line, reading
// further lines when needed: a close_paren with line_no 0 when the file
// ends first, and the file then stays at its end. Otherwise the file
// position is unchanged: the lines read are given back. A look-ahead notes
// the closes of every '(' it passes, so the names it passed over find
// theirs without reading again.
close_paren find_close(scan_state& st, std::size_t pos) {
  close_memo& memo = st.closes;
  const std::uint64_t key = close_memo::key(st.line_no, pos);
  const auto known = std::lower_bound(
      memo.found.begin(), memo.found.end(), key,
      [](const close_memo::entry& e, std::uint64_t k) { return e.key < k; });
  if (known != memo.found.end() && known->key == key) return known->close;
  memo.found.clear();
  paren_walk w;
  bool closed = walk_parens(st.line_buf.c_str(), pos, st.line_no, -1, -1, w, memo.found);
  if (!closed) {
    const long from = st.reader.tell();
    int line_no = st.line_no;
    for (;;) {
      const long start = st.reader.tell();
      if (!st.reader.read_line(memo.text)) break;
      ++line_no;
      closed = walk_parens(memo.text.c_str(), 0, line_no, start, st.reader.tell(), w,
                           memo.found);
      if (closed) break;
    }
    if (closed) st.reader.seek(from);
  }
  // A '(' still open when the file ended has no close.
  for (const std::uint64_t k : w.open) memo.found.push_back({k, close_paren{}});
  std::sort(memo.found.begin(), memo.found.end(),
            [](const close_memo::entry& x, const close_memo::entry& y) {
              return x.key < y.key;
            });
  return closed ? memo.found.front().close : close_paren{};
}

void file_use(run_state& run, std::string_view name, std::uint32_t id,
              int line) {
  symbol_tables& sy = run.syms;
  const decl_state& d = run.decl;
  // A use is filed with the type of its base name, when that is known.
  record_context ctx = run.ctx();
  ctx.decl_type = 0;
  // A plain name is its own base; a member chain's base is a name of its
  // own, with an id of its own.
  const bool plain = d.member_len == 0;
  const std::string_view base =
      plain ? name : name.substr(0, static_cast<std::size_t>(d.member_len));
  const std::uint32_t base_id = plain ? id : intern_word(run.words, base);
  // After "::" the name is a global whatever the locals hold.
  const noted local =
      d.after_scope ? noted{} : note_local(sy, base_id, base, line, note_mode::take_type, ctx);
  if (local.found) {
    ctx.decl_type = local.type;
    note_local(sy, id, name, line, note_mode::note, ctx);
  } else {
    const noted global = note_global(sy, base_id, base, line, note_mode::take_type, ctx);
    if (global.found) ctx.decl_type = global.type;
    note_global(sy, id, name, line, note_mode::note, ctx);
    ctx.global_use = true;
    note_used(sy, id, name, line, ctx);
  }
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
        note_var(sy.params_root, name, line, note_mode::note, ctx);
        note_local(sy, id, name, line, note_mode::note, ctx);
      } else if (d.in_init == 0 && d.in_braces == 0 && d.in_brackets == 0 &&
                 d.decl_type != 0) {
        note_local(sy, id, name, line, note_mode::note, ctx);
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
    // Outside a function: look at what follows the ')' that closes the '('.
    // When the file ends first, the name is a global and the file stays at
    // its end.
    const close_paren close = find_close(st, t);
    if (close.line_no != 0) {
      const char c = close.after;
      if (c == ',' || c == ';' || d.in_directive) {
        record_identifier(run, name, st.ident_id, st.line_no, st.brace_depth,
                          declaration);
        // The scanner goes on from the character just before c in the line
        // holding the ')': the lines up to it are never scanned.
        if (close.line_no != st.line_no) {
          st.reader.seek(close.line_start);
          st.reader.read_line(st.line_buf);
          st.line_no = close.line_no;
        }
        st.scan_pos = close.resume;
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
    note_global(run.syms, st.ident_id, name, st.line_no, note_mode::note, run.ctx());
}

}  // namespace vintra
