// A per-body tree of variables (the parameters, locals or globals used of
// one body) and the arena its names are copied into.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <utility>
#include <vector>

namespace vintra {

struct line_ref {
  int line;
  int module;
};

// A list of line references; in the tables, its memory is the tables'
// list_memory.
using line_list = std::pmr::vector<line_ref>;

// Copies of names, kept in blocks that never move, so that a string_view of
// a copy stays valid until the arena is emptied. reset() keeps the blocks
// for the next names: a per-body tree is emptied once per body, and its
// names then cost no allocation at all.
class name_arena {
 public:
  std::string_view copy(std::string_view name) {
    if (name.size() > room_) next_block(name.size());
    char* at = next_;
    if (!name.empty()) std::memcpy(at, name.data(), name.size());
    next_ += name.size();
    room_ -= name.size();
    return {at, name.size()};
  }
  /// Forgets every copy; the blocks stay for reuse.
  void reset() {
    used_ = 0;
    next_ = nullptr;
    room_ = 0;
  }

 private:
  static constexpr std::size_t kBlock = 2048;
  struct block {
    std::unique_ptr<char[]> text;
    std::size_t size;
  };
  void next_block(std::size_t need) {
    while (used_ < blocks_.size() && blocks_[used_].size < need) ++used_;
    if (used_ == blocks_.size()) {
      const std::size_t size = need > kBlock ? need : kBlock;
      blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    }
    next_ = blocks_[used_].text.get();
    room_ = blocks_[used_].size;
    ++used_;
  }
  std::vector<block> blocks_;
  std::size_t used_ = 0;  // blocks taken since the last reset
  char* next_ = nullptr;
  std::size_t room_ = 0;
};

// A per-body tree: the parameters, locals or globals used of one body. The
// records are kept in the order they were made, with their line references
// in one pool of cells, so a body costs a few allocations, not some per
// name; they are put in ascending name order (unsigned bytes, a prefix
// first) when the tree is written. A record is known by its index, which
// stays valid until the tree is emptied. Every function has two such trees,
// nearly all of them empty, so an empty tree is one null pointer.
class var_tree {
 public:
  static constexpr std::uint32_t npos = 0xFFFFFFFFu;
  struct record {
    std::string_view name;  // in the tree's arena
    int type;
    std::uint32_t first;   // its oldest line cell
    std::uint32_t newest;  // its newest line cell
  };

  bool empty() const { return !b_ || b_->records.empty(); }
  /// The number of line references of all records.
  std::size_t line_count() const { return b_ ? b_->cells.size() : 0; }
  std::size_t size() const { return b_ ? b_->records.size() : 0; }
  // Record i exists: the tree is not empty.
  const record& rec(std::uint32_t i) const { return b_->records[i]; }
  record& rec(std::uint32_t i) { return b_->records[i]; }
  /// The index of the name's record, or npos.
  std::uint32_t find(std::string_view name) const;
  /// Makes a record for a name that the tree does not hold.
  std::uint32_t add(std::string_view name, int type, line_ref first);
  const line_ref& newest_line(std::uint32_t i) const {
    return b_->cells[b_->records[i].newest].ref;
  }
  void add_line(std::uint32_t i, line_ref r);
  /// Calls f with each line reference of record i, oldest first.
  template <typename F>
  void for_each_line(std::uint32_t i, F f) const {
    for (std::uint32_t c = b_->records[i].first; c != npos;
         c = b_->cells[c].next)
      f(b_->cells[c].ref);
  }
  /// The record indexes in ascending name order (valid until the next
  /// change of the tree or the next call).
  const std::vector<std::uint32_t>& order() const;
  /// Empties the tree and keeps its memory for the next records.
  void reset();

 private:
  struct line_cell {
    line_ref ref;
    std::uint32_t next;
  };
  struct body {
    std::vector<record> records;
    std::vector<line_cell> cells;
    name_arena names;
    // For find() on a larger tree: an open-addressing table of record
    // indexes plus one (0 is an empty slot), brought up to date on demand.
    std::vector<std::uint32_t> index;
    std::size_t indexed = 0;
    // Scratch space of order().
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
    std::vector<std::uint32_t> order;
  };
  void index_records() const;
  std::unique_ptr<body> b_;
};

}  // namespace vintra
