// The call graph in the DOT language of Graphviz: one node per function,
// the defined functions in a cluster per module, the others dashed, and
// one edge per calling function and function called.
#include <algorithm>
#include <deque>

#include "base/utf8.h"
#include "writers/export.h"
#include "writers/put.h"

namespace vintra {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// The text is written in pieces of about this size.
constexpr std::size_t kWriteSize = 1 << 16;

// A text as a quoted DOT ID: valid UTF-8 (see base/utf8.h), a control
// character also replaced by U+FFFD, '"' and '\' escaped with '\'.
std::string_view quoted(std::string_view s, std::string& scratch,
                        std::string& out) {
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
  return out;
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
  std::string scratch, a;
  // Each drawn function's quoted name, at name_at[i] in names.
  std::string names;
  std::vector<std::size_t> name_at(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (kept[i]) names += quoted(xref.functions[i]->name, scratch, a);
    name_at[i + 1] = names.size();
  }
  const auto name = [&](std::size_t i) {
    return std::string_view(names).substr(name_at[i],
                                          name_at[i + 1] - name_at[i]);
  };

  text_buffer buffer;
  {
    text_builder text(buffer);
    text.put("digraph \"calls\" {\n  node [shape=box];\n");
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
      text.put("  subgraph \"cluster_");
      text.number_left(module, 0);
      text.put("\" {\n    label=");
      text.put(quoted(xref.module_name(module), scratch, a));
      text.put(";\n");
      if (static_cast<std::size_t>(module) < xref.module_origins.size()) {
        text.put("    tooltip=");
        text.put(quoted(xref.module_origins[module].path, scratch, a));
        text.put(";\n");
      }
      for (; k < defined.size() && defined[k].first == module; ++k) {
        text.put("    ");
        text.put(name(defined[k].second));
        text.put(";\n");
      }
      text.put("  }\n");
    }
    // Functions only declared or called.
    for (std::uint32_t i = 0; i < n; ++i) {
      if (!kept[i] || xref.functions[i]->line > 0) continue;
      text.put("  ");
      text.put(name(i));
      text.put(" [style=dashed];\n");
    }
    text.flush();
  }
  flush_text(out, buffer);
  // The edges, written a piece at a time.
  for (std::uint32_t i = 0; i < n;) {
    {
      text_builder text(buffer);
      for (; i < n && buffer.size() < kWriteSize; ++i) {
        if (!kept[i]) continue;
        for (std::uint32_t callee : graph.calls(i)) {
          if (!kept[callee]) continue;
          text.put("  ");
          text.put(name(i));
          text.put(" -> ");
          text.put(name(callee));
          text.put(";\n");
        }
        text.flush();
      }
    }
    flush_text(out, buffer);
  }
  std::fputs("}\n", out);
  return unknown;
}

}  // namespace vintra
