// The call tree: the calling hierarchy from main (or from every function when
// main is not defined, or from the functions named as roots), drawn depth
// first from the calls parts of the record file; or, reversed, the callers
// of each root, then their callers. The depth-first walk keeps its own stack
// of frames, so a call chain of any depth is drawn without deepening the
// program's stack; the path from the root is a set, so the cycle check costs
// the same at any depth.
#include <unordered_map>

#include "symbols/record_file.h"
#include "writers/report.h"

namespace vintra {

namespace {

// Past this many lines a tree drawn in full is worth a note.
constexpr long kLongTree = 1000000;

// What the tree keeps of a function it has met: the functions listed under
// it (its callees in the order of its calls part, nullptr for a name without
// a record; or its callers in name order), and its state in the walk. The
// walk goes from node to node, so drawing a line costs no look-up.
struct tree_node {
  const func_rec* f = nullptr;
  std::vector<tree_node*> next;
  bool linked = false;    // next is filled in
  bool listable = false;  // an entry of next draws a line
  bool expanded = false;  // its entries have been listed in this section
  int on_path = 0;        // its entries are being listed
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
  std::string line;  // the line being put together
  // Each module's field, "%-12s:" of its name, made when first needed.
  std::vector<std::string> module_fields;
  int tree_spacer_done = 0;
  // Made when a function is first met; its entries are read from the
  // record file when first needed, or all at once when the tree is
  // reversed.
  std::unordered_map<const func_rec*, tree_node> nodes;
  long lines = 0;

  struct frame {
    tree_node* n;
    const std::vector<tree_node*>* next;  // what is listed under it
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

  void append_tree_bars(int depth) {
    if (depth <= 1) return;
    const std::size_t n = static_cast<std::size_t>(depth - 1) * 2;
    if (bars.size() < n) bars.resize(n, ' ');
    line.append(bars, 0, n);
  }

  void put_line() {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    end_line();
  }

  void print_spacer(int depth) {
    line.assign("            :");
    append_tree_bars(depth);
    put_line();
  }

  const std::string& module_field(int module) {
    const std::size_t m = static_cast<std::size_t>(module);
    if (module_fields.size() <= m) module_fields.resize(m + 1);
    std::string& field = module_fields[m];
    if (field.empty()) {
      field = xref.module_name(module).c_str();  // as "%s" prints it
      if (field.size() < 12) field.resize(12, ' ');
      field += ':';
    }
    return field;
  }

  tree_node* node_of(const func_rec* f) {
    if (f == nullptr) return nullptr;
    auto [it, inserted] = nodes.try_emplace(f);
    if (inserted) it->second.f = f;
    return &it->second;
  }

  static bool draws_a_line(const tree_node* n) {
    return n != nullptr && n->f->line != -1;
  }

  // Calls back for each function that f's block calls, in its order.
  template <class Each>
  void for_each_callee(const func_rec* f, Each each) const {
    if (f->record_pos == -1) return;
    record_reader in(xref.records, xref.record_file, f->record_pos,
                     f->record_len);
    read_calls_part(in, [&](std::string_view name) {
      each(xref.functions_root.find(name));
    });
  }

  // Every function's callers, from the calls parts of all blocks; taken in
  // name order, so each list is in name order too.
  void link_callers() {
    for (const func_rec* f : xref.functions) {
      tree_node* caller = node_of(f);
      for_each_callee(f, [&](const func_rec* c) {
        tree_node* callee = node_of(c);
        if (callee == nullptr) return;
        std::vector<tree_node*>& callers = callee->next;
        if (!callers.empty() && callers.back() == caller) return;
        callers.push_back(caller);
        callee->listable = callee->listable || draws_a_line(caller);
      });
    }
  }

  const tree_node& linked(tree_node* n) {
    if (!n->linked) {
      n->linked = true;
      // Reversed, every list was made at the start; a function met since
      // has no callers.
      if (!opts.reverse)
        for_each_callee(n->f, [&](const func_rec* c) {
          tree_node* callee = node_of(c);
          n->next.push_back(callee);
          n->listable = n->listable || draws_a_line(callee);
        });
    }
    return *n;
  }

  // Prints a node's line; pushes a frame when the node is drawn at all.
  // The marker is '*' for a function under itself, else ' '; descend is
  // clear for a function already on the path. Either way nothing is listed
  // under it.
  void enter(tree_node* n, char marker, bool descend) {
    if (!draws_a_line(n)) return;
    static const std::vector<tree_node*> kNone;
    const std::vector<tree_node*>* next = &kNone;
    if (marker == ' ' && descend) {
      const tree_node& l = linked(n);
      if (opts.brief && n->expanded) {
        marker = '^';
      } else if (opts.depth >= 0 && tree_depth >= opts.depth) {
        if (l.listable) marker = '+';
      } else {
        next = &l.next;
        if (opts.brief && l.listable) n->expanded = true;
      }
    }
    // "|_%s%c" below a root; a root's line has a marker only when it is
    // not a space.
    line.assign(module_field(n->f->module));
    append_tree_bars(tree_depth);
    if (tree_depth != 0) line += "|_";
    line += n->f->name;
    if (tree_depth != 0 || marker != ' ') line += marker;
    put_line();
    stack.push_back({n, next});
  }

  // What a node does after one entry has been drawn.
  void after_entry(frame& fr) {
    if (fr.last && !tree_spacer_done) {
      print_spacer(tree_depth);
      tree_spacer_done = 1;
    }
    set_more(tree_depth, false);
    --tree_depth;
    --fr.n->on_path;
  }

  void print_tree_node(const func_rec* root) {
    const std::size_t base = stack.size();
    enter(node_of(root), ' ', true);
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
      tree_node* entry = (*fr.next)[fr.at++];
      const char entry_marker = entry == fr.n ? '*' : ' ';
      ++fr.n->on_path;
      tree_spacer_done = 0;
      const bool entry_descend = entry == nullptr || entry->on_path == 0;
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
