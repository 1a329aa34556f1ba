// The call graph in the DOT language of Graphviz: one node per function,
// the defined functions in a cluster per module, the others dashed, and
// one edge per calling function and function called.
#include <algorithm>
#include <deque>

#include "base/utf8.h"
#include "writers/export.h"

namespace vintra {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A text as a quoted DOT ID: valid UTF-8 (see base/utf8.h), a control
// character also replaced by U+FFFD, '"' and '\' escaped with '\'.
const char* quoted(std::string_view s, std::string& scratch, std::string& out) {
  s = valid_utf8(s, scratch);
  out.assign(1, '"');
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out.c_str();
}

std::uint32_t index_of(const xref_view& xref, std::string_view name) {
  const auto it = std::lower_bound(
      xref.functions.begin(), xref.functions.end(), name,
      [](const func_rec* f, std::string_view n) { return f->name < n; });
  if (it == xref.functions.end() || (*it)->name != name) return kNone;
  return static_cast<std::uint32_t>(it - xref.functions.begin());
}

// The functions drawn: every one, or those reached from the roots through
// calls (callers when reverse) at most depth steps away (depth < 0: any).
std::vector<bool> kept_functions(const xref_view& xref, const call_graph& graph,
                                 const graph_cut& cut,
                                 std::vector<std::string>& unknown) {
  const std::size_t n = xref.functions.size();
  std::vector<std::uint32_t> roots;
  for (const std::string& name : cut.start) {
    const std::uint32_t i = index_of(xref, name);
    if (i == kNone)
      unknown.push_back(name);
    else
      roots.push_back(i);
  }
  if (cut.start.empty()) {
    const std::uint32_t main = index_of(xref, "main");
    if (cut.depth < 0 || cut.reverse || main == kNone ||
        xref.functions[main]->line <= 0)
      return std::vector<bool>(n, true);
    roots.push_back(main);
  }
  // Breadth first, so that each function is reached by a shortest path.
  std::vector<int> depth(n, -1);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t r : roots) {
    if (depth[r] != -1) continue;
    depth[r] = 0;
    queue.push_back(r);
  }
  while (!queue.empty()) {
    const std::uint32_t f = queue.front();
    queue.pop_front();
    if (cut.depth >= 0 && depth[f] >= cut.depth) continue;
    for (std::uint32_t next : cut.reverse ? graph.callers(f) : graph.calls(f)) {
      if (depth[next] != -1) continue;
      depth[next] = depth[f] + 1;
      queue.push_back(next);
    }
  }
  std::vector<bool> kept(n);
  for (std::size_t i = 0; i < n; ++i) kept[i] = depth[i] != -1;
  return kept;
}

}  // namespace

std::vector<std::string> write_dot(std::FILE* out, const xref_view& xref,
                                   const call_graph& graph,
                                   const graph_cut& cut) {
  std::vector<std::string> unknown;
  const std::vector<bool> kept = kept_functions(xref, graph, cut, unknown);
  const std::size_t n = xref.functions.size();
  std::string scratch, a, b;

  std::fputs("digraph \"calls\" {\n  node [shape=box];\n", out);
  // The defined functions by module, in module order and then name order.
  std::vector<std::pair<int, std::uint32_t>> defined;
  for (std::uint32_t i = 0; i < n; ++i)
    if (kept[i] && xref.functions[i]->line > 0)
      defined.emplace_back(xref.functions[i]->module, i);
  std::stable_sort(
      defined.begin(), defined.end(),
      [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t k = 0; k < defined.size();) {
    const int module = defined[k].first;
    std::fprintf(out, "  subgraph \"cluster_%d\" {\n    label=%s;\n", module,
                 quoted(xref.module_name(module), scratch, a));
    if (static_cast<std::size_t>(module) < xref.module_origins.size())
      std::fprintf(out, "    tooltip=%s;\n",
                   quoted(xref.module_origins[module].path, scratch, a));
    for (; k < defined.size() && defined[k].first == module; ++k)
      std::fprintf(out, "    %s;\n",
                   quoted(xref.functions[defined[k].second]->name, scratch, a));
    std::fputs("  }\n", out);
  }
  // Functions only declared or called.
  for (std::uint32_t i = 0; i < n; ++i)
    if (kept[i] && xref.functions[i]->line <= 0)
      std::fprintf(out, "  %s [style=dashed];\n",
                   quoted(xref.functions[i]->name, scratch, a));
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!kept[i]) continue;
    quoted(xref.functions[i]->name, scratch, a);
    for (std::uint32_t callee : graph.calls(i))
      if (kept[callee])
        std::fprintf(out, "  %s -> %s;\n", a.c_str(),
                     quoted(xref.functions[callee]->name, scratch, b));
  }
  std::fputs("}\n", out);
  return unknown;
}

}  // namespace vintra
