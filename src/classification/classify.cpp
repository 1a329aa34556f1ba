#include "classification/classify.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "scanner/chars.h"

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

void file_use(scan_context& scan, std::string_view name, std::uint32_t id,
              int line) {
  symbol_tables& sy = scan.syms;
  const decl_state& d = scan.decl;
  // A use is filed with the type of its base name, when that is known.
  record_context ctx = scan.ctx();
  ctx.decl_type = 0;
  // A plain name is its own base; a member chain's base is a name of its
  // own, with an id of its own.
  const bool plain = d.member_len == 0;
  const std::string_view base =
      plain ? name : name.substr(0, static_cast<std::size_t>(d.member_len));
  const std::uint32_t base_id = plain ? id : intern_word(scan.words, base);
  // After "::" the name is a global whatever the locals hold.
  const noted local = d.after_scope ? noted{}
                                    : note_local(sy, base_id, base, line,
                                                 note_mode::take_type, ctx);
  if (local.found) {
    ctx.decl_type = local.type;
    note_local(sy, id, name, line, note_mode::note, ctx);
  } else {
    const noted global =
        note_global(sy, base_id, base, line, note_mode::take_type, ctx);
    if (global.found) ctx.decl_type = global.type;
    note_global(sy, id, name, line, note_mode::note, ctx);
    ctx.global_use = true;
    note_used(sy, id, name, line, ctx);
  }
}

void record_identifier(scan_context& scan, std::string_view name,
                       std::uint32_t id, int line, int brace_depth,
                       record_kind kind) {
  symbol_tables& sy = scan.syms;
  decl_state& d = scan.decl;
  const record_context ctx = scan.ctx();
  switch (kind) {
    case record_kind::definition: {
      func_rec* f = find_func_cached(sy, id, name, ctx);
      sy.set_cur_func(f);
      // The table keeps one record per name: a second definition replaces
      // the first, and the user is told which one the report describes.
      if (f->line > 0)
        std::fprintf(scan.err,
                     "vintra: %s:%d: %.*s() is also defined at %s:%d; the "
                     "report describes the later one\n",
                     scan.modules.name(ctx.cur_module).c_str(), line,
                     static_cast<int>(name.size()), name.data(),
                     scan.modules.name(f->module).c_str(), f->line);
      f->line = line;
      f->module = ctx.cur_module;
      break;
    }
    case record_kind::declaration: {
      func_rec* f = find_func_cached(sy, id, name, ctx);
      sy.set_cur_func(f);
      if (f->users.empty() || f->users.back().line != line)
        f->users.push_back({line, ctx.cur_module});
      if (f->line == 0) f->line = -1;
      break;
    }
    case record_kind::call: {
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
    case record_kind::variable:
      if (brace_depth == 0 && d.in_brackets == 0) {
        note_var(sy.params_root, name, line, note_mode::note, ctx);
        note_local(sy, id, name, line, note_mode::note, ctx);
      } else if (d.in_init == 0 && d.in_braces == 0 && d.in_brackets == 0 &&
                 d.decl_type != 0) {
        note_local(sy, id, name, line, note_mode::note, ctx);
      } else {
        file_use(scan, name, id, line);
      }
      break;
  }
}

}  // namespace

void classify_identifier(scan_context& scan, file_walk& w) {
  decl_state& d = scan.decl;
  const std::string_view name = w.ident;
  std::size_t t = w.scan_pos;
  const char* s = w.src.text().c_str();
  if (!d.in_directive)
    while (is_blank(s[t])) ++t;

  if (s[t] == '(') {
    if (w.in_function) {
      record_identifier(scan, name, w.ident_id, w.src.line_no(), w.brace_depth,
                        record_kind::call);
      return;
    }
    // Outside a function: look at what follows the ')' that closes the '('.
    // When the file ends first, the name is a global and the file stays at
    // its end.
    const close_paren close = w.src.find_close(t);
    if (close.line_no != 0) {
      const char c = close.after;
      if (c == ',' || c == ';' || d.in_directive) {
        record_identifier(scan, name, w.ident_id, w.src.line_no(),
                          w.brace_depth, record_kind::declaration);
        // The scanner goes on from the character just before c in the line
        // holding the ')': the lines up to it are never scanned.
        w.src.resume_at(close);
        w.scan_pos = close.resume;
        return;
      }
      // Otherwise the lines read ahead are given back: they are scanned next.
      if (c == '\n' || c == '/') {
        record_identifier(scan, name, w.ident_id, w.src.line_no(),
                          w.brace_depth, record_kind::definition);
        w.in_function = 1;
        d.in_param_list = 1;
        d.decl_type = 0;
        return;
      }
    }
  }
  if (w.in_function)
    record_identifier(scan, name, w.ident_id, w.src.line_no(), w.brace_depth,
                      record_kind::variable);
  else
    note_global(scan.syms, w.ident_id, name, w.src.line_no(), note_mode::note,
                scan.ctx());
}

}  // namespace vintra
