// Symbols. Takes what classification files; gives the finished tables,
// which the writers read.
//
// The tables of the cross reference: the functions and the globals, kept
// for the whole run, the parameters of the body being scanned, and the
// per-name caches through which the scan files every identifier. Lists are
// kept oldest first, so "the newest cell" is the last one; the report walks
// the tables in ascending byte order of names, sorting them once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/hash.h"
#include "symbols/records.h"

namespace vintra {

// The memory of the long-lived tables' line lists: blocks of 8 to 4096
// bytes cut from large slabs and kept, once given back, for the next list
// that asks for that size; larger ones come from the heap. The lists are
// the most numerous blocks of a run, and at its end they are not given
// back one by one: end_of_run() makes giving back a no-op, and the slabs go
// at once when this is destroyed.
class list_memory final : public std::pmr::memory_resource {
 public:
  list_memory() = default;
  ~list_memory() override;
  list_memory(const list_memory&) = delete;
  list_memory& operator=(const list_memory&) = delete;
  void end_of_run() { ending_ = true; }

 private:
  // The size class of a block (bytes rounded up to 8 << class), or -1
  // for one that comes from the heap.
  static int size_class(std::size_t bytes, std::size_t alignment) {
    if (alignment > 8 || bytes > (std::size_t{8} << (kClasses - 1))) return -1;
    return bytes <= 8 ? 0 : std::bit_width(bytes - 1) - 3;
  }
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* p, std::size_t bytes,
                     std::size_t alignment) override;
  bool do_is_equal(
      const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  static constexpr int kClasses = 10;  // 8, 16, ... 4096 bytes
  static constexpr std::size_t kSlab = 64 * 1024;
  struct free_block {
    free_block* next;
  };
  free_block* free_[kClasses] = {};
  std::vector<std::unique_ptr<char[]>> slabs_;
  char* next_ = nullptr;
  std::size_t room_ = 0;
  std::unordered_set<void*> large_;  // blocks of more than 4096 bytes
  bool ending_ = false;
};

// Objects that never move once added, kept in order in blocks of a few
// hundred: far fewer allocations than one node (or a deque's block of a
// few large objects) each, and neighbours stay neighbours in memory.
template <typename T>
class block_list {
 public:
  static constexpr std::size_t kBlock = 256;
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const block_list* list, std::size_t i)
        : list_(list), i_(i) {}
    const T& operator*() const { return (*list_)[i_]; }
    const T* operator->() const { return &(*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const const_iterator& other) const {
      return i_ == other.i_;
    }

   private:
    const block_list* list_ = nullptr;
    std::size_t i_ = 0;
  };

  block_list() = default;
  block_list(const block_list&) = delete;
  block_list& operator=(const block_list&) = delete;
  ~block_list() { clear(); }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return slot(i); }
  const T& operator[](std::size_t i) const {
    return const_cast<block_list*>(this)->slot(i);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == blocks_.size() * kBlock) {
      blocks_.reserve(blocks_.size() + 1);  // so that the insertion cannot fail
      blocks_.push_back(block(static_cast<T*>(
          ::operator new (kBlock * sizeof(T), std::align_val_t{alignof(T)}))));
    }
    T* at = &slot(size_);
    ::new (static_cast<void*>(at)) T(std::forward<Args>(args)...);
    ++size_;
    return *at;
  }
  void clear() {
    for (std::size_t i = size_; i > 0; --i) slot(i - 1).~T();
    size_ = 0;
    blocks_.clear();
  }

 private:
  struct block_delete {
    void operator()(T* p) const {
      ::operator delete (p, std::align_val_t{alignof(T)});
    }
  };
  using block = std::unique_ptr<T, block_delete>;
  T& slot(std::size_t i) { return blocks_[i / kBlock].get()[i % kBlock]; }
  std::vector<block> blocks_;
  std::size_t size_ = 0;
};

// The table of the functions or of the globals: records that never move,
// in the order they were made, each with its name (kept in the table's
// arena). The scan reaches every record through the name caches and
// never looks a name up here, so the table keeps no index for it; the
// first find() builds one, and from then on it is kept up to date.
template <typename T>
class record_table {
 public:
  struct entry {
    std::string_view name;
    T rec;
  };
  using const_iterator = typename block_list<entry>::const_iterator;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  /// Whether find() has been used, so that the index is kept.
  bool indexed() const { return indexed_; }

  record_table() = default;
  /// A table whose records' line lists take their memory from lists.
  explicit record_table(std::pmr::memory_resource* lists) : lists_(lists) {}

  /// The record of a name the table lacks, made with default values.
  T& add(std::string_view name) {
    entry& e = entries_.emplace_back(
        entry{names_.copy(name), new_record(lists_, static_cast<T*>(nullptr))});
    if constexpr (requires { e.rec.name; }) e.rec.name = e.name;
    if (indexed_) index_.emplace(e.name, &e.rec);
    return e.rec;
  }
  /// The record of the name, or nullptr.
  T* find(std::string_view name) {
    build_index();
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
  }
  const T* find(std::string_view name) const {
    // The index is a cache: building it changes nothing a reader sees.
    return const_cast<record_table*>(this)->find(name);
  }
  T& operator[](std::string_view name) {
    T* rec = find(name);
    return rec != nullptr ? *rec : add(name);
  }
  const T& at(std::string_view name) const {
    const T* rec = find(name);
    if (rec == nullptr) throw std::out_of_range("record_table::at");
    return *rec;
  }
  void clear() {
    entries_.clear();
    index_.clear();
    names_ = name_arena();
  }

 private:
  void build_index() {
    if (indexed_) return;
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      entry& e = entries_[i];
      index_.emplace(e.name, &e.rec);
    }
    indexed_ = true;
  }
  block_list<entry> entries_;
  std::pmr::memory_resource* lists_ = std::pmr::new_delete_resource();
  name_arena names_;  // never reset: the names live as long as the table
  std::unordered_map<std::string_view, T*, string_hash, std::equal_to<>> index_;
  bool indexed_ = false;
};

using func_tree = record_table<func_rec>;
using global_tree = record_table<var_rec>;

// What the tables know of one name, kept under the name's id in the word
// memo, so that filing an identifier needs no look-up of its text. The
// records of functions_root and globals_root never move (the tables keep
// them in blocks and are never emptied), and the scan makes every one of them
// through these caches, so an empty pointer means that there is no such
// record. Per-body records are known by their index in the tree.
struct name_cache {
  func_rec* func = nullptr;   // in functions_root
  var_rec* global = nullptr;  // in globals_root
  // In cur_func's locals and globals_used, and whether the name is in its
  // calls: valid only while body_epoch is the tables' body_epoch. Then
  // npos means "not there" when that tree was empty as the epoch began
  // (see symbol_tables).
  std::uint32_t local = var_tree::npos;
  std::uint32_t used = var_tree::npos;
  std::uint32_t body_epoch : 31 = 0;
  std::uint32_t in_calls : 1 = 0;
  // As a reserved word: its index among the type words (> 0), or -1 when
  // it is none; 0 before its first look-up.
  int type_state = 0;
};

// The name caches by id, in blocks that never move: the table grows a
// block at a time and never copies what it holds.
class name_cache_table {
 public:
  name_cache& operator[](std::uint32_t id) {
    const std::size_t block = id >> kBlockBits;
    if (block >= blocks_.size()) add_blocks(block);
    return blocks_[block][id & (kBlockSize - 1)];
  }
  template <typename F>
  void for_each(F f) {
    for (const auto& block : blocks_)
      for (std::size_t i = 0; i < kBlockSize; ++i) f(block[i]);
  }

 private:
  static constexpr int kBlockBits = 12;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
  // Adds blocks up to and including block number last.
  void add_blocks(std::size_t last);
  std::vector<std::unique_ptr<name_cache[]>> blocks_;
};

struct symbol_tables {
  symbol_tables() = default;
  ~symbol_tables() { lists.end_of_run(); }
  symbol_tables(const symbol_tables&) = delete;
  symbol_tables& operator=(const symbol_tables&) = delete;

  list_memory lists;  // first: it outlives the tables
  func_tree functions_root{&lists};
  global_tree globals_root{&lists};
  var_tree params_root;
  func_rec* cur_func = nullptr;

  name_cache_table name_caches;  // by id
  // Changes whenever cur_func changes or its per-body trees are emptied.
  // A tree that was empty when the epoch began gains records only through
  // the caches, so a name without a cached record is not in it. A body that
  // never closed leaves its trees filled when cur_func comes back to it;
  // then a name must be looked up in the tree itself.
  std::uint32_t body_epoch = 1;
  bool locals_complete = true;
  bool used_complete = true;
  bool calls_complete = true;
  // The memory of the last emptied per-body lists, handed on from body to
  // body: an empty list of cur_func takes it and gives it back when
  // cur_func changes, so it stays with no other function.
  var_tree spare_locals;
  var_tree spare_used;
  std::vector<call_ref> spare_calls;

  name_cache& cache(std::uint32_t id) { return name_caches[id]; }
  /// The cache of a name with its per-body part brought up to date.
  name_cache& body_cache(std::uint32_t id) {
    name_cache& c = cache(id);
    if (c.body_epoch != body_epoch) {
      c.body_epoch = body_epoch;
      c.local = c.used = var_tree::npos;
      c.in_calls = 0;
    }
    return c;
  }
  void set_cur_func(func_rec* f) {
    if (cur_func != nullptr) swap_spares(*cur_func);
    cur_func = f;
    swap_spares(*f);
    next_body_epoch();
    locals_complete = f->locals.empty();
    used_complete = f->globals_used.empty();
    calls_complete = f->calls.empty();
  }
  /// After cur_func's per-body lists were written and emptied.
  void body_emptied() {
    next_body_epoch();
    locals_complete = used_complete = calls_complete = true;
  }

 private:
  // The epoch is kept in 31 bits: when they run out, every cache forgets
  // its per-body part and the count starts again.
  void next_body_epoch() {
    if (++body_epoch == (1u << 31)) {
      name_caches.for_each([](name_cache& c) { c.body_epoch = 0; });
      body_epoch = 1;
    }
  }
  // Trades the memory of f's empty lists with the spare ones.
  void swap_spares(func_rec& f) {
    if (f.locals.empty()) std::swap(f.locals, spare_locals);
    if (f.globals_used.empty()) std::swap(f.globals_used, spare_used);
    if (f.calls.empty()) std::swap(f.calls, spare_calls);
  }
};

enum class note_mode { find, note, take_type };

/// What filing a name reads besides its arguments: the declaration in
/// progress and the module being scanned.
struct record_context {
  int decl_type = 0;
  int in_init = 0;
  int in_brackets = 0;
  int member_len = 0;       // a member chain's base length, else 0
  bool global_use = false;  // filing in a body's globals used
  int cur_module = 0;
};

/// What note_var found: whether the name was in the tree before the call,
/// and then the type of its record (which mode take_type asks for).
struct noted {
  bool found = false;
  int type = 0;
};

/// The function of that name, or nullptr; with insert, a missing name is
/// added (type from decl_type, else int; module cur_module; line 0).
func_rec* find_func(symbol_tables& syms, std::string_view name, bool insert,
                    const record_context& ctx);

template <typename Tree>
noted note_var(Tree& tree, std::string_view name, int line, note_mode mode,
               const record_context& ctx);

/// What note_var in mode note does to a record that its tree already holds.
void note_found_var(var_rec& v, int line, const record_context& ctx);

/// find_func with insert, through the name's cache.
func_rec* find_func_cached(symbol_tables& syms, std::uint32_t id,
                           std::string_view name, const record_context& ctx);

/// note_var on globals_root, on cur_func's locals and on its globals_used,
/// through the name's cache.
noted note_global(symbol_tables& syms, std::uint32_t id, std::string_view name,
                  int line, note_mode mode, const record_context& ctx);
noted note_local(symbol_tables& syms, std::uint32_t id, std::string_view name,
                 int line, note_mode mode, const record_context& ctx);
noted note_used(symbol_tables& syms, std::uint32_t id, std::string_view name,
                int line, const record_context& ctx);

/// The records of a table in ascending byte order of their names.
std::vector<const func_rec*> sorted_functions(const func_tree& tree);
std::vector<std::pair<std::string_view, const var_rec*>> sorted_globals(
    const global_tree& tree);

}  // namespace vintra
