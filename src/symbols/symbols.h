// Symbol records: functions, variables, the lines they occur on and the calls
// of the body being scanned.
//
// The long-lived trees (functions, globals) are hash tables: the report walks
// them in name order by sorting their names once, which is the in-order walk
// of a search tree ordered by unsigned byte comparison. The per-body trees are
// ordered maps with the same order. Line lists are vectors kept oldest first,
// so "the newest cell" is the last element.
#pragma once

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reswords/word_tree.h"
#include "scanner/decl_state.h"

namespace vintra {

struct line_ref {
  int line;
  int module;
};

struct var_rec {
  int type = 0;
  std::vector<line_ref> lines;  // oldest first; never empty
};

// Allocates single objects of T from a free list that only grows: the
// per-body trees are filled and emptied once per function body, so after the
// largest body so far their nodes cost no trip to the heap. Larger requests
// go to the heap as usual. Single-threaded, like the program.
template <typename T>
struct recycling_allocator {
  using value_type = T;
  recycling_allocator() = default;
  template <typename U>
  recycling_allocator(const recycling_allocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n == 1 && free_list() != nullptr) {
      free_cell* cell = free_list();
      free_list() = cell->next;
      return reinterpret_cast<T*>(cell);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      std::allocator<T>().deallocate(p, n);
      return;
    }
    free_cell* cell = reinterpret_cast<free_cell*>(p);
    cell->next = free_list();
    free_list() = cell;
  }
  template <typename U>
  bool operator==(const recycling_allocator<U>&) const {
    return true;
  }

 private:
  struct free_cell {
    free_cell* next;
  };
  static_assert(sizeof(T) >= sizeof(free_cell) &&
                alignof(T) >= alignof(free_cell));
  // The cells are given back to the heap when the program ends.
  struct free_cells {
    free_cell* head = nullptr;
    ~free_cells() {
      while (head != nullptr) {
        free_cell* next = head->next;
        std::allocator<T>().deallocate(reinterpret_cast<T*>(head), 1);
        head = next;
      }
    }
  };
  static free_cell*& free_list() {
    static free_cells cells;
    return cells.head;
  }
};

// Copies of names, kept in blocks that never move, so that a string_view of
// a copy stays valid until the arena is emptied. Emptying gives every block
// back: a per-body tree is emptied once per body, which costs one block, not
// one allocation per long name.
class name_arena {
 public:
  std::string_view copy(std::string_view name) {
    if (name.size() > room_) {
      const std::size_t size = name.size() > kBlock ? name.size() : kBlock;
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      next_ = blocks_.back().get();
      room_ = size;
    }
    char* at = next_;
    if (!name.empty()) std::memcpy(at, name.data(), name.size());
    next_ += name.size();
    room_ -= name.size();
    return {at, name.size()};
  }
  void clear() {
    blocks_.clear();
    next_ = nullptr;
    room_ = 0;
  }

 private:
  static constexpr std::size_t kBlock = 2048;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t room_ = 0;
};

// A per-body tree: records in ascending order of their names (a string_view
// compares as memcmp does: unsigned bytes, a prefix first), the names kept in
// the tree's own arena. Records never move while they are in the tree.
class var_tree {
 public:
  using map_type =
      std::map<std::string_view, var_rec, std::less<>,
               recycling_allocator<std::pair<const std::string_view, var_rec>>>;
  using iterator = map_type::iterator;
  using const_iterator = map_type::const_iterator;

  iterator begin() { return map_.begin(); }
  iterator end() { return map_.end(); }
  const_iterator begin() const { return map_.begin(); }
  const_iterator end() const { return map_.end(); }
  iterator find(std::string_view name) { return map_.find(name); }
  const_iterator find(std::string_view name) const { return map_.find(name); }
  bool empty() const { return map_.empty(); }
  std::size_t size() const { return map_.size(); }
  const var_rec& at(std::string_view name) const {
    const auto it = map_.find(name);
    if (it == map_.end()) throw std::out_of_range("var_tree::at");
    return it->second;
  }
  /// The record of the name, added empty when missing.
  var_rec& operator[](std::string_view name) {
    auto it = map_.lower_bound(name);
    if (it == map_.end() || it->first != name) {
      it = map_.emplace_hint(it, names_.copy(name), var_rec{});
      // Most per-body names occur on a few lines: one allocation for them.
      it->second.lines.reserve(4);
    }
    return it->second;
  }
  void clear() {
    map_.clear();
    names_.clear();
  }

 private:
  map_type map_;
  name_arena names_;
};

struct call_ref {
  std::string name;
  int module;
};

struct func_rec {
  std::string name;
  int type = 1;
  std::vector<call_ref> calls;
  // The names in calls, for a long list: see add_call.
  std::unordered_set<std::string, string_hash, std::equal_to<>> call_names;
  std::vector<line_ref> users;  // oldest first
  int module = 0;
  int line = 0;
  long record_pos = -1;
  var_tree locals;
  var_tree globals_used;
};

using func_tree =
    std::unordered_map<std::string, func_rec, string_hash, std::equal_to<>>;
using global_tree =
    std::unordered_map<std::string, var_rec, string_hash, std::equal_to<>>;

// What the tables know of one name, kept under the name's id in the word
// memo, so that filing an identifier needs no look-up of its text. The
// records never move: their trees are node-based and only the per-body trees
// are ever emptied. The scan makes every record of functions_root and
// globals_root through these caches, so an empty pointer means that the
// tree has no such record.
struct name_cache {
  func_rec* func = nullptr;    // in functions_root
  var_rec* global = nullptr;   // in globals_root
  // In cur_func's locals and globals_used: valid only while body_epoch is
  // the tables' body_epoch, and then an empty pointer means "not there"
  // when that tree was empty as the epoch began (see symbol_tables).
  var_rec* local = nullptr;
  var_rec* used = nullptr;
  std::uint32_t body_epoch = 0;
  // As a type word: its index (> 0, for good) or 0 while type_seen is the
  // type table's size.
  int type_index = 0;
  int type_seen = -1;
};

struct symbol_tables {
  func_tree functions_root;
  global_tree globals_root;
  var_tree params_root;
  func_rec* cur_func = nullptr;

  std::vector<name_cache> name_caches;  // by id
  // Set when the scan is over and the function tree can no longer change:
  // its name order is then worked out once for every section.
  bool scan_done = false;
  std::vector<const func_rec*> functions_in_order;
  // Changes whenever cur_func changes or its per-body trees are emptied.
  // A tree that was empty when the epoch began gains records only through
  // the caches, so a name without a cached record is not in it. A body that
  // never closed leaves its trees filled when cur_func comes back to it;
  // then a name must be looked up in the tree itself.
  std::uint32_t body_epoch = 1;
  bool locals_complete = true;
  bool used_complete = true;

  name_cache& cache(std::uint32_t id) {
    if (id >= name_caches.size()) name_caches.resize(id + 1);
    return name_caches[id];
  }
  /// The cache of a name with its per-body part brought up to date.
  name_cache& body_cache(std::uint32_t id) {
    name_cache& c = cache(id);
    if (c.body_epoch != body_epoch) {
      c.body_epoch = body_epoch;
      c.local = c.used = nullptr;
    }
    return c;
  }
  void set_cur_func(func_rec* f) {
    cur_func = f;
    ++body_epoch;
    locals_complete = f->locals.empty();
    used_complete = f->globals_used.empty();
  }
  /// After cur_func's per-body trees were written and emptied.
  void body_emptied() {
    ++body_epoch;
    locals_complete = used_complete = true;
  }
};

enum note_mode { find = 0, note = 1, take_type = 2 };

/// The state read by the record operations besides their arguments.
struct record_context {
  decl_state& decl;
  int cur_module;
};

/// The function of that name, or nullptr; with insert, a missing name is
/// added (type from decl_type, else int; module cur_module; line 0).
func_rec* find_func(symbol_tables& syms, std::string_view name, bool insert,
                    const record_context& ctx);

/// 1 when the name was in the tree before the call, else 0.
template <typename Tree>
int note_var(Tree& tree, std::string_view name, int line, note_mode mode,
             const record_context& ctx);

/// What note_var in mode note does to a record that its tree already holds.
void note_found_var(var_rec& v, int line, const record_context& ctx);

/// find_func with insert, through the name's cache.
func_rec* find_func_cached(symbol_tables& syms, std::uint32_t id,
                           std::string_view name, const record_context& ctx);

/// note_var on globals_root, on cur_func's locals and on its globals_used,
/// through the name's cache.
int note_global(symbol_tables& syms, std::uint32_t id, std::string_view name,
                int line, note_mode mode, const record_context& ctx);
int note_local(symbol_tables& syms, std::uint32_t id, std::string_view name,
               int line, note_mode mode, const record_context& ctx);
int note_used(symbol_tables& syms, std::uint32_t id, std::string_view name,
              int line, const record_context& ctx);

/// The functions in ascending name order; after the scan, sorted once.
const std::vector<const func_rec*>& functions_by_name(symbol_tables& syms);

/// Names of a hash-table tree in ascending byte order.
std::vector<const func_rec*> sorted_functions(const func_tree& tree);
std::vector<std::pair<const std::string*, const var_rec*>> sorted_globals(
    const global_tree& tree);

}  // namespace vintra
