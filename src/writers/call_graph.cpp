// The call graph of a finished run, from the calls parts of the record file.
#include <unordered_map>

#include "base/hash.h"
#include "symbols/record_file.h"
#include "writers/export.h"

namespace vintra {

call_graph make_call_graph(const xref_view& xref) {
  const std::size_t n = xref.functions.size();
  // The index of each name; every called name has a record.
  std::unordered_map<std::string_view, std::uint32_t, string_hash,
                     std::equal_to<>>
      index;
  index.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i)
    index.emplace(xref.functions[i]->name, i);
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
        // A block that does not match the table is not drawn from.
        const auto it = index.find(name);
        if (it == index.end()) continue;
        const std::uint32_t callee = it->second;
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
