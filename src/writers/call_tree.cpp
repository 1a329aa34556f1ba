// The call tree: the calling hierarchy from main (or from every function when
// main is not defined), drawn depth first from the calls parts of the record
// file. The depth-first walk keeps its own stack of frames, so a call chain
// of any depth is drawn without deepening the program's stack; the path from
// the root is a set, so the cycle check costs the same at any depth.
#include <unordered_map>
#include <unordered_set>

#include "symbols/record_file.h"
#include "writers/report.h"

namespace vintra {

namespace {

struct tree_printer {
  tree_printer(const xref_view& x, std::FILE* o) : xref(x), out(o) {}
  const xref_view& xref;
  std::FILE* out;
  int tree_depth = 0;
  std::string bars;  // two characters per level from 1: "| " or "  "
  std::unordered_map<std::string_view, int> tree_path;
  int tree_spacer_done = 0;
  std::unordered_map<const func_rec*, std::vector<std::string>> calls_cache;

  struct frame {
    const func_rec* f;
    char marker;
    bool descend;
    const std::vector<std::string>* callees;
    std::size_t next = 0;
    bool last = false;  // the callee being drawn is the last entry
  };
  std::vector<frame> stack;

  void set_more(int depth, bool more) {
    const std::size_t at = static_cast<std::size_t>(depth - 1) * 2;
    if (bars.size() < at + 2) bars.resize(at + 2, ' ');
    bars[at] = more ? '|' : ' ';
  }

  void print_tree_bars(int depth) {
    if (depth <= 1) return;
    const std::size_t n = static_cast<std::size_t>(depth - 1) * 2;
    if (bars.size() < n) bars.resize(n, ' ');
    std::fwrite(bars.data(), 1, n, out);
  }

  void print_spacer(int depth) {
    std::fputs("            :", out);
    print_tree_bars(depth);
    std::fputs("\n", out);
  }

  const std::vector<std::string>& callees_of(const func_rec* f) {
    auto [it, inserted] = calls_cache.try_emplace(f);
    if (inserted) {
      std::FILE* in = xref.record_file;
      std::fseek(in, f->record_pos, SEEK_SET);
      std::string name;
      long module = 0;
      for (;;) {
        const int c = std::getc(in);
        if (c == '\n' || c == EOF) break;
        if (!read_record_name(in, name)) break;
        read_record_number(in, module);
        it->second.push_back(name);
      }
    }
    return it->second;
  }

  const func_rec* lookup(std::string_view name) {
    return xref.functions_root.find(name);
  }

  // Prints a node's line; pushes a frame when the node is drawn at all.
  void enter(std::string_view name, char marker, bool descend) {
    const func_rec* f = lookup(name);
    if (f == nullptr || f->line == -1) return;
    std::fprintf(out, "%-12s:", xref.module_name(f->module).c_str());
    print_tree_bars(tree_depth);
    if (tree_depth == 0)
      std::fprintf(out, "%.*s\n", static_cast<int>(f->name.size()),
                   f->name.data());
    else
      std::fprintf(out, "|_%.*s%c\n", static_cast<int>(f->name.size()),
                   f->name.data(), marker);
    static const std::vector<std::string> kNone;
    const std::vector<std::string>* callees = &kNone;
    if (f->record_pos == -1)
      descend = false;
    else if (marker == ' ' && descend)
      callees = &callees_of(f);
    stack.push_back({f, marker, descend, callees});
  }

  // What a node does after one callee has been drawn.
  void after_callee(frame& fr) {
    fr.descend = true;
    if (fr.last && !tree_spacer_done) {
      print_spacer(tree_depth);
      tree_spacer_done = 1;
    }
    set_more(tree_depth, false);
    --tree_depth;
    if (--tree_path[fr.f->name] == 0) tree_path.erase(fr.f->name);
  }

  void print_tree_node(std::string_view root, char marker, bool descend) {
    const std::size_t base = stack.size();
    enter(root, marker, descend);
    while (stack.size() > base) {
      frame& fr = stack.back();
      if (fr.marker != ' ' || !fr.descend || fr.next == fr.callees->size()) {
        if (!tree_spacer_done) {
          print_spacer(tree_depth + 1);
          tree_spacer_done = 1;
        }
        stack.pop_back();
        if (stack.size() > base) after_callee(stack.back());
        continue;
      }
      const std::string& callee = (*fr.callees)[fr.next++];
      const char callee_marker = callee == fr.f->name ? '*' : ' ';
      ++tree_path[fr.f->name];
      tree_spacer_done = 0;
      const bool callee_descend = tree_path.find(callee) == tree_path.end();
      ++tree_depth;
      fr.last = fr.next == fr.callees->size();
      set_more(tree_depth, !fr.last);
      const std::size_t depth_before = stack.size();
      enter(callee, callee_marker, callee_descend);
      if (stack.size() == depth_before) after_callee(stack.back());
    }
  }
};

}  // namespace

void print_call_tree(std::FILE* out, const xref_view& xref, int line_width) {
  print_page_header(out, xref.print_date, line_width);
  print_rule(out, line_width, '=');
  std::fputs(" Module     :  Function tree\n", out);
  print_rule(out, line_width, '=');
  tree_printer tp(xref, out);
  const func_tree& functions = xref.functions_root;
  if (functions.empty()) {
    std::fputs(
        "\n      * * * * *  No functions found in any of the modules xref'ed. "
        "* * * * *\n\n",
        out);
  } else {
    const func_rec* main_rec = functions.find("main");
    if (main_rec != nullptr && main_rec->line > 0) {
      tp.print_tree_node("main", ' ', true);
    } else {
      std::fputs(
          " * * * * * No 'main' function found in any of the modules xref'ed. "
          "* * * * *\n\n",
          out);
      for (const func_rec* f : xref.functions)
        tp.print_tree_node(f->name, ' ', true);
    }
  }
  print_rule(out, line_width, '-');
  std::fputs("\f\n", out);
}

}  // namespace vintra
