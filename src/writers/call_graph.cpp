// The call graph of a finished run, from the calls parts of the record file.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "base/hash.h"
#include "symbols/record_file.h"
#include "writers/export.h"

namespace vintra {

namespace {

// The functions' indexes by name: open addressing over a power of two of
// slots, each with its name's hash and text, so that a look-up touches one
// slot (and the name's text on a match) rather than a chain of nodes.
class name_index {
 public:
  explicit name_index(std::span<const func_rec* const> functions) {
    std::size_t size = 16;
    while (size < functions.size() * 2) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    for (std::uint32_t i = 0; i < functions.size(); ++i) {
      const std::string_view name = functions[i]->name;
      const std::uint64_t h = hash_text(name);
      std::size_t at = h & mask_;
      while (slots_[at].data != nullptr) at = (at + 1) & mask_;
      slots_[at] = {h, name.data(), name.size(), i};
    }
  }
  /// The index of the function of that name, or kNone.
  std::uint32_t find(std::string_view name) const {
    const std::uint64_t h = hash_text(name);
    for (std::size_t at = h & mask_; slots_[at].data != nullptr;
         at = (at + 1) & mask_) {
      const slot& s = slots_[at];
      if (s.hash == h && s.size == name.size() &&
          std::memcmp(s.data, name.data(), name.size()) == 0)
        return s.index;
    }
    return kNone;
  }
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

 private:
  struct slot {
    std::uint64_t hash = 0;
    const char* data = nullptr;  // nullptr: an empty slot
    std::size_t size = 0;
    std::uint32_t index = 0;
  };
  std::vector<slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace

call_graph make_call_graph(const xref_view& xref) {
  const std::size_t n = xref.functions.size();
  // Every called name has a record.
  const name_index index(xref.functions);
  // The blocks are read in the order of the file, which is far quicker
  // than the order of the names: each function's calls go to read_calls,
  // at read_first[i].
  std::vector<std::pair<long, std::uint32_t>> blocks;
  for (std::uint32_t i = 0; i < n; ++i)
    if (xref.functions[i]->record_pos != -1)
      blocks.emplace_back(xref.functions[i]->record_pos, i);
  std::sort(blocks.begin(), blocks.end());
  std::vector<std::uint32_t> read_calls;
  std::vector<std::uint32_t> read_first(n, 0);
  std::vector<std::uint32_t> count(n, 0);   // calls of each function
  std::vector<std::uint32_t> called(n, 0);  // callers of each function
  for (const auto& [pos, i] : blocks) {
    read_first[i] = static_cast<std::uint32_t>(read_calls.size());
    record_reader in(xref.records, xref.record_file, pos,
                     xref.functions[i]->record_len);
    read_calls_part(in, [&](std::string_view name) {
      // A block that does not match the table is not drawn from.
      const std::uint32_t callee = index.find(name);
      if (callee == name_index::kNone) return;
      read_calls.push_back(callee);
      ++called[callee];
    });
    count[i] = static_cast<std::uint32_t>(read_calls.size()) - read_first[i];
  }
  call_graph g;
  g.start.resize(n + 1);
  g.to.resize(read_calls.size());
  g.start[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    g.start[i + 1] = g.start[i] + count[i];
    std::copy_n(read_calls.begin() + read_first[i], count[i],
                g.to.begin() + g.start[i]);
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
