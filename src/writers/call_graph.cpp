// The call graph of a finished run, from the calls parts of the record file.
#include <algorithm>

#include "symbols/record_file.h"
#include "writers/export.h"

namespace vintra {

namespace {

// The index of the function of that name in xref.functions (name order),
// or npos.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
std::uint32_t index_of(const xref_view& xref, std::string_view name) {
  const auto it = std::lower_bound(
      xref.functions.begin(), xref.functions.end(), name,
      [](const func_rec* f, std::string_view n) { return f->name < n; });
  if (it == xref.functions.end() || (*it)->name != name) return kNone;
  return static_cast<std::uint32_t>(it - xref.functions.begin());
}

}  // namespace

call_graph make_call_graph(const xref_view& xref) {
  const std::size_t n = xref.functions.size();
  call_graph g;
  g.start.reserve(n + 1);
  g.start.push_back(0);
  std::vector<std::uint32_t> called(n, 0);  // callers of each function
  for (const func_rec* f : xref.functions) {
    if (f->record_pos != -1) {
      record_reader in(xref.records, xref.record_file, f->record_pos,
                       f->record_len);
      std::string_view name;
      long module = 0;
      for (;;) {
        const int c = in.get();
        if (c == '\n' || c == EOF) break;
        if (!in.name(name)) break;
        in.number(module);
        // Every called name has a record; a block that does not match the
        // table is not drawn from.
        const std::uint32_t callee = index_of(xref, name);
        if (callee == kNone) continue;
        g.to.push_back(callee);
        ++called[callee];
      }
    }
    g.start.push_back(static_cast<std::uint32_t>(g.to.size()));
  }
  // The callers of each function, filled in name order of the callers.
  g.caller_start.resize(n + 1);
  g.caller_start[0] = 0;
  for (std::size_t i = 0; i < n; ++i)
    g.caller_start[i + 1] = g.caller_start[i] + called[i];
  g.from.resize(g.to.size());
  std::vector<std::uint32_t> next(g.caller_start.begin(),
                                  g.caller_start.end() - 1);
  for (std::uint32_t caller = 0; caller < n; ++caller)
    for (std::uint32_t callee : g.calls(caller))
      g.from[next[callee]++] = caller;
  return g;
}

}  // namespace vintra
