// The call tree: the calling hierarchy from main (or from every function when
// main is not defined, or from the functions named as roots), drawn depth
// first from the calls parts of the record file; or, reversed, the callers
// of each root, then their callers. The depth-first walk keeps its own stack
// of frames, so a call chain of any depth is drawn without deepening the
// program's stack; the path from the root is a set, so the cycle check costs
// the same at any depth.
#include <unordered_map>
#include <unordered_set>

#include "symbols/record_file.h"
#include "writers/report.h"

namespace vintra {

namespace {

// Past this many lines a tree drawn in full is worth a note.
constexpr long kLongTree = 1000000;

// The functions listed under a node: its callees in the order of its calls
// part (nullptr for a name without a record), or its callers in name order.
struct tree_links {
  std::vector<const func_rec*> next;
  bool listable = false;  // an entry of next draws a line
};

struct tree_printer {
  tree_printer(const xref_view& x, std::FILE* o, std::FILE* e,
               const tree_options& t)
      : xref(x), out(o), err(e), opts(t) {
    if (opts.reverse) link_callers();
  }
  const xref_view& xref;
  std::FILE* out;
  std::FILE* err;
  const tree_options& opts;
  int tree_depth = 0;
  std::string bars;  // two characters per level from 1: "| " or "  "
  std::unordered_map<const func_rec*, int> tree_path;
  int tree_spacer_done = 0;
  // Read from the record file when first needed; built at once when the
  // tree is reversed.
  std::unordered_map<const func_rec*, tree_links> links;
  // The functions whose entries have been listed in this section.
  std::unordered_set<const func_rec*> expanded;
  long lines = 0;

  struct frame {
    const func_rec* f;
    const std::vector<const func_rec*>* next;  // what is listed under it
    std::size_t at = 0;
    bool last = false;  // the entry being drawn is the last one
  };
  std::vector<frame> stack;

  void end_line() {
    if (++lines == kLongTree + 1 && !opts.brief && err != nullptr)
      std::fprintf(err,
                   "vintra: the call tree has passed %ld lines; --brief or "
                   "--depth=N keeps it short\n",
                   kLongTree);
  }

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
    end_line();
  }

  // The functions that f's block calls, in its order.
  std::vector<const func_rec*> callees_of(const func_rec* f) const {
    std::vector<const func_rec*> callees;
    if (f->record_pos == -1) return callees;
    record_reader in(xref.records, xref.record_file, f->record_pos,
                     f->record_len);
    std::string_view name;
    long module = 0;
    for (;;) {
      const int c = in.get();
      if (c == '\n' || c == EOF) break;
      if (!in.name(name)) break;
      in.number(module);
      callees.push_back(xref.functions_root.find(name));
    }
    return callees;
  }

  static bool draws_a_line(const func_rec* f) {
    return f != nullptr && f->line != -1;
  }

  // Every function's callers, from the calls parts of all blocks; taken in
  // name order, so each list is in name order too.
  void link_callers() {
    for (const func_rec* caller : xref.functions) {
      for (const func_rec* callee : callees_of(caller)) {
        if (callee == nullptr) continue;
        tree_links& l = links[callee];
        if (!l.next.empty() && l.next.back() == caller) continue;
        l.next.push_back(caller);
        l.listable = l.listable || draws_a_line(caller);
      }
    }
  }

  const tree_links& links_of(const func_rec* f) {
    auto [it, inserted] = links.try_emplace(f);
    if (inserted && !opts.reverse) {
      it->second.next = callees_of(f);
      for (const func_rec* callee : it->second.next)
        if (draws_a_line(callee)) it->second.listable = true;
    }
    return it->second;
  }

  // Prints a node's line; pushes a frame when the node is drawn at all.
  // The marker is '*' for a function under itself, else ' '; descend is
  // clear for a function already on the path. Either way nothing is listed
  // under it.
  void enter(const func_rec* f, char marker, bool descend) {
    if (!draws_a_line(f)) return;
    static const std::vector<const func_rec*> kNone;
    const std::vector<const func_rec*>* next = &kNone;
    if (marker == ' ' && descend) {
      const tree_links& l = links_of(f);
      if (opts.brief && expanded.contains(f)) {
        marker = '^';
      } else if (opts.depth >= 0 && tree_depth >= opts.depth) {
        if (l.listable) marker = '+';
      } else {
        next = &l.next;
        if (opts.brief && l.listable) expanded.insert(f);
      }
    }
    std::fprintf(out, "%-12s:", xref.module_name(f->module).c_str());
    print_tree_bars(tree_depth);
    const int length = static_cast<int>(f->name.size());
    if (tree_depth != 0)
      std::fprintf(out, "|_%.*s%c\n", length, f->name.data(), marker);
    else if (marker == ' ')
      std::fprintf(out, "%.*s\n", length, f->name.data());
    else
      std::fprintf(out, "%.*s%c\n", length, f->name.data(), marker);
    end_line();
    stack.push_back({f, next});
  }

  // What a node does after one entry has been drawn.
  void after_entry(frame& fr) {
    if (fr.last && !tree_spacer_done) {
      print_spacer(tree_depth);
      tree_spacer_done = 1;
    }
    set_more(tree_depth, false);
    --tree_depth;
    if (--tree_path[fr.f] == 0) tree_path.erase(fr.f);
  }

  void print_tree_node(const func_rec* root) {
    const std::size_t base = stack.size();
    enter(root, ' ', true);
    while (stack.size() > base) {
      frame& fr = stack.back();
      if (fr.at == fr.next->size()) {
        if (!tree_spacer_done) {
          print_spacer(tree_depth + 1);
          tree_spacer_done = 1;
        }
        stack.pop_back();
        if (stack.size() > base) after_entry(stack.back());
        continue;
      }
      const func_rec* entry = (*fr.next)[fr.at++];
      const char entry_marker = entry == fr.f ? '*' : ' ';
      ++tree_path[fr.f];
      tree_spacer_done = 0;
      const bool entry_descend = !tree_path.contains(entry);
      ++tree_depth;
      fr.last = fr.at == fr.next->size();
      set_more(tree_depth, !fr.last);
      const std::size_t depth_before = stack.size();
      enter(entry, entry_marker, entry_descend);
      if (stack.size() == depth_before) after_entry(stack.back());
    }
  }
};

}  // namespace

int print_call_tree(std::FILE* out, std::FILE* err, const xref_view& xref,
                    int line_width, const tree_options& options) {
  print_page_header(out, xref.print_date, line_width);
  print_rule(out, line_width, '=');
  std::fputs(" Module     :  Function tree\n", out);
  print_rule(out, line_width, '=');
  tree_printer tp(xref, out, err, options);
  const func_tree& functions = xref.functions_root;
  int status = 0;
  if (functions.empty())
    std::fputs(
        "\n      * * * * *  No functions found in any of the modules xref'ed. "
        "* * * * *\n\n",
        out);
  if (!options.start.empty()) {
    for (const std::string& name : options.start) {
      const func_rec* f = functions.find(name);
      if (f == nullptr || f->line == -1) {
        if (err != nullptr)
          std::fprintf(err, "vintra: --start: no function '%s'\n",
                       name.c_str());
        status = 2;
        continue;
      }
      tp.print_tree_node(f);
    }
  } else if (options.reverse) {
    for (const func_rec* f : xref.functions)
      if (f->line > 0) tp.print_tree_node(f);
  } else if (!functions.empty()) {
    const func_rec* main_rec = functions.find("main");
    if (main_rec != nullptr && main_rec->line > 0) {
      tp.print_tree_node(main_rec);
    } else {
      std::fputs(
          " * * * * * No 'main' function found in any of the modules xref'ed. "
          "* * * * *\n\n",
          out);
      for (const func_rec* f : xref.functions) tp.print_tree_node(f);
    }
  }
  print_rule(out, line_width, '-');
  std::fputs("\f\n", out);
  return status;
}

void print_call_tree(std::FILE* out, const xref_view& xref, int line_width) {
  print_call_tree(out, nullptr, xref, line_width, tree_options{});
}

}  // namespace vintra
