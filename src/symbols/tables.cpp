#include "symbols/tables.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vintra {

void name_cache_table::add_blocks(std::size_t last) {
  while (blocks_.size() <= last)
    blocks_.push_back(std::make_unique<name_cache[]>(kBlockSize));
}

list_memory::~list_memory() {
  for (void* p : large_) ::operator delete(p);
}

void* list_memory::do_allocate(std::size_t bytes, std::size_t alignment) {
  const int c = size_class(bytes, alignment);
  if (c < 0) {
    large_.reserve(large_.size() + 1);  // so that the insertion cannot fail
    void* p = ::operator new(bytes);
    large_.insert(p);
    return p;
  }
  if (free_block* b = free_[c]) {
    free_[c] = b->next;
    return b;
  }
  const std::size_t size = std::size_t{8} << c;
  if (room_ < size) {
    slabs_.reserve(slabs_.size() + 1);
    slabs_.push_back(std::make_unique_for_overwrite<char[]>(kSlab));
    next_ = slabs_.back().get();
    room_ = kSlab;
  }
  void* p = next_;
  next_ += size;
  room_ -= size;
  return p;
}

void list_memory::do_deallocate(void* p, std::size_t bytes,
                                std::size_t alignment) {
  if (ending_) return;  // the slabs and large blocks go all at once
  const int c = size_class(bytes, alignment);
  if (c < 0) {
    large_.erase(p);
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<free_block*>(p);
  b->next = free_[c];
  free_[c] = b;
}

namespace {

// A new function record (type from decl_type, else int; module cur_module;
// line 0) for a name the table lacks.
func_rec* new_func(symbol_tables& syms, std::string_view name,
                   const record_context& ctx) {
  func_rec& f = syms.functions_root.add(name);
  f.type = ctx.decl_type != 0 ? ctx.decl_type : kTypeInt;
  f.module = ctx.cur_module;
  return &f;
}

}  // namespace

func_rec* find_func(symbol_tables& syms, std::string_view name, bool insert,
                    const record_context& ctx) {
  if (func_rec* f = syms.functions_root.find(name)) return f;
  return insert ? new_func(syms, name, ctx) : nullptr;
}

namespace {

// Type of a new var_rec: inside an initializer or an array dimension it is
// unknown, except for a globals-used filing; a member chain without a
// declaration type is taken for a struct.
int new_var_type(const record_context& d) {
  if ((d.in_init == 0 && d.in_brackets == 0) || d.global_use)
    return d.member_len != 0 && d.decl_type == 0 ? kTypeStruct : d.decl_type;
  return kTypeUnknown;
}

// The type rule of note_found_var: only when a line was added.
void update_noted_type(int& type, const record_context& d) {
  if (d.in_init == 0 && d.in_brackets == 0 && d.decl_type != 0) {
    if (type == 0)
      type = d.decl_type;
    else if (d.member_len != 0)
      type = d.decl_type;
  }
}

// What note_var does with record i of a per-body tree (npos: none).
noted note_body_record(var_tree& tree, std::uint32_t& i, std::string_view name,
                       int line, note_mode mode, const record_context& ctx) {
  if (i == var_tree::npos) {
    if (mode == note_mode::note)
      i = tree.add(name, new_var_type(ctx), {line, ctx.cur_module});
    return {};
  }
  var_tree::record& r = tree.rec(i);
  if (mode == note_mode::note) {
    const line_ref& newest = tree.newest_line(i);
    if (newest.line != line || newest.module != ctx.cur_module) {
      tree.add_line(i, {line, ctx.cur_module});
      update_noted_type(r.type, ctx);
    }
  }
  return {true, r.type};
}

}  // namespace

template <>
noted note_var<var_tree>(var_tree& tree, std::string_view name, int line,
                         note_mode mode, const record_context& ctx) {
  std::uint32_t i = tree.find(name);
  return note_body_record(tree, i, name, line, mode, ctx);
}

template <typename Tree>
noted note_var(Tree& tree, std::string_view name, int line, note_mode mode,
               const record_context& ctx) {
  var_rec* found = tree.find(name);
  if (found == nullptr) {
    if (mode == note_mode::note) {
      var_rec& v = tree.add(name);
      v.type = new_var_type(ctx);
      v.lines.push_back({line, ctx.cur_module});
    }
    return {};
  }
  if (mode == note_mode::note) note_found_var(*found, line, ctx);
  return {true, found->type};
}

void note_found_var(var_rec& v, int line, const record_context& ctx) {
  const line_ref& newest = v.lines.back();
  if (newest.line == line && newest.module == ctx.cur_module) return;
  v.lines.push_back({line, ctx.cur_module});
  update_noted_type(v.type, ctx);
}

func_rec* find_func_cached(symbol_tables& syms, std::uint32_t id,
                           std::string_view name, const record_context& ctx) {
  // The scan makes every record of functions_root here, so without a
  // cached record the name is new, unless records were also made by name
  // elsewhere (then the table is indexed).
  name_cache& c = syms.cache(id);
  if (c.func == nullptr)
    c.func = syms.functions_root.indexed() ? find_func(syms, name, true, ctx)
                                           : new_func(syms, name, ctx);
  return c.func;
}

noted note_global(symbol_tables& syms, std::uint32_t id, std::string_view name,
                  int line, note_mode mode, const record_context& ctx) {
  // The scan makes every record of globals_root here, so a name without a
  // cached record is not in the table, unless records were also made by
  // name elsewhere (then the table is indexed).
  name_cache& c = syms.cache(id);
  if (c.global == nullptr && syms.globals_root.indexed())
    c.global = syms.globals_root.find(name);
  if (c.global == nullptr) {
    if (mode == note_mode::note) {
      var_rec& v = syms.globals_root.add(name);
      v.type = new_var_type(ctx);
      v.lines.push_back({line, ctx.cur_module});
      c.global = &v;
    }
    return {};
  }
  if (mode == note_mode::note) note_found_var(*c.global, line, ctx);
  return {true, c.global->type};
}

namespace {

// note_var on a per-body tree through a cached record index; complete says
// that the tree was empty when the cache's epoch began, so a name without a
// cached index is not in it.
noted note_body_cached(var_tree& tree, std::uint32_t& cached, bool complete,
                       std::string_view name, int line, note_mode mode,
                       const record_context& ctx) {
  if (cached == var_tree::npos && !complete) cached = tree.find(name);
  return note_body_record(tree, cached, name, line, mode, ctx);
}

}  // namespace

noted note_local(symbol_tables& syms, std::uint32_t id, std::string_view name,
                 int line, note_mode mode, const record_context& ctx) {
  name_cache& c = syms.body_cache(id);
  return note_body_cached(syms.cur_func->locals, c.local, syms.locals_complete,
                          name, line, mode, ctx);
}

noted note_used(symbol_tables& syms, std::uint32_t id, std::string_view name,
                int line, const record_context& ctx) {
  name_cache& c = syms.body_cache(id);
  return note_body_cached(syms.cur_func->globals_used, c.used,
                          syms.used_complete, name, line, note_mode::note, ctx);
}

template noted note_var<global_tree>(global_tree&, std::string_view, int,
                                     note_mode, const record_context&);

namespace {

// The first eight bytes of a text as a big-endian number, zeros after its
// end: keys in ascending order are texts in ascending unsigned byte order
// as far as those bytes go, so most comparisons of a sort need no look at
// the texts themselves.
std::uint64_t eight_byte_key(std::string_view text) {
  std::uint64_t key = 0;
  if (text.size() >= 8) {
    std::memcpy(&key, text.data(), 8);
  } else {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, text.data(), text.size());
    std::memcpy(&key, bytes, 8);
  }
  // The first byte the most significant.
  if constexpr (std::endian::native == std::endian::little)
    key = __builtin_bswap64(key);
  return key;
}

// The entries of a long-lived table in ascending name order, as f gives
// them. An entry is sorted by the first sixteen bytes of its name (the
// tables' names often share their first eight: "ext4_", "tcp_v4_"); only
// names that share all sixteen are compared as texts. The entries are first
// dealt out by their first two bytes, which leaves each sort a small part:
// a sort of many names spends most of its time on comparisons whose outcome
// the processor cannot foresee.
template <typename Table, typename Out, typename F>
std::vector<Out> in_name_order(const Table& table, F f) {
  using entry = typename Table::entry;
  struct item {
    std::uint64_t high;
    std::uint64_t low;
    const entry* e;
  };
  // Fewer records than this are sorted at once: dealing them out would
  // cost more than it spares.
  constexpr std::size_t kDealFrom = 4096;
  constexpr int kBucketBits = 16;
  std::vector<item> items;
  items.reserve(table.size());
  for (const entry& e : table)
    items.push_back({eight_byte_key(e.name),
                     e.name.size() > 8 ? eight_byte_key(e.name.substr(8)) : 0,
                     &e});
  const auto before = [](const item& a, const item& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.e->name < b.e->name;
  };
  if (items.size() < kDealFrom) {
    std::sort(items.begin(), items.end(), before);
  } else {
    const auto bucket = [](const item& i) {
      return static_cast<std::size_t>(i.high >> (64 - kBucketBits));
    };
    std::vector<std::uint32_t> starts((std::size_t{1} << kBucketBits) + 1, 0);
    for (const item& i : items) ++starts[bucket(i) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<item> dealt(items.size());
    {
      std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
      for (const item& i : items) dealt[next[bucket(i)]++] = i;
    }
    for (std::size_t b = 0; b + 1 < starts.size(); ++b)
      if (starts[b + 1] - starts[b] > 1)
        std::sort(dealt.begin() + starts[b], dealt.begin() + starts[b + 1],
                  before);
    items.swap(dealt);
  }
  std::vector<Out> out;
  out.reserve(items.size());
  for (const item& i : items) out.push_back(f(*i.e));
  return out;
}

}  // namespace

std::vector<const func_rec*> sorted_functions(const func_tree& tree) {
  return in_name_order<func_tree, const func_rec*>(
      tree, [](const func_tree::entry& e) { return &e.rec; });
}

std::vector<std::pair<std::string_view, const var_rec*>> sorted_globals(
    const global_tree& tree) {
  return in_name_order<global_tree,
                       std::pair<std::string_view, const var_rec*>>(
      tree, [](const global_tree::entry& e) {
        return std::make_pair(e.name, &e.rec);
      });
}

std::uint32_t var_tree::add(std::string_view name, int type, line_ref first) {
  if (!b_) b_ = std::make_unique<body>();
  body& b = *b_;
  const auto cell = static_cast<std::uint32_t>(b.cells.size());
  b.cells.push_back({first, npos});
  b.records.push_back({b.names.copy(name), type, cell, cell});
  return static_cast<std::uint32_t>(b.records.size() - 1);
}

void var_tree::add_line(std::uint32_t i, line_ref r) {
  body& b = *b_;
  const auto cell = static_cast<std::uint32_t>(b.cells.size());
  b.cells.push_back({r, npos});
  b.cells[b.records[i].newest].next = cell;
  b.records[i].newest = cell;
}

namespace {
constexpr std::size_t kLinearFind = 8;  // records searched one by one
}

// Adds the records made since the last call to the index, which is kept at
// most half full.
void var_tree::index_records() const {
  body& b = *b_;
  if ((b.records.size() + 1) * 2 > b.index.size()) {
    std::size_t size = 64;
    while (size < (b.records.size() + 1) * 4) size *= 2;
    b.index.assign(size, 0);
    b.indexed = 0;
  }
  const std::size_t mask = b.index.size() - 1;
  for (; b.indexed < b.records.size(); ++b.indexed) {
    std::size_t slot = hash_text(b.records[b.indexed].name) & mask;
    while (b.index[slot] != 0) slot = (slot + 1) & mask;
    b.index[slot] = static_cast<std::uint32_t>(b.indexed + 1);
  }
}

std::uint32_t var_tree::find(std::string_view name) const {
  if (!b_) return npos;
  const body& b = *b_;
  if (b.records.size() <= kLinearFind) {
    for (std::size_t i = 0; i < b.records.size(); ++i)
      if (b.records[i].name == name) return static_cast<std::uint32_t>(i);
    return npos;
  }
  index_records();
  const std::size_t mask = b.index.size() - 1;
  for (std::size_t slot = hash_text(name) & mask; b.index[slot] != 0;
       slot = (slot + 1) & mask) {
    const std::uint32_t i = b.index[slot] - 1;
    if (b.records[i].name == name) return i;
  }
  return npos;
}

const std::vector<std::uint32_t>& var_tree::order() const {
  static const std::vector<std::uint32_t> kNone;
  if (!b_) return kNone;
  body& b = *b_;
  b.order.clear();
  if (b.records.size() == 1) {
    b.order.push_back(0);
    return b.order;
  }
  b.keyed.clear();
  for (std::size_t i = 0; i < b.records.size(); ++i)
    b.keyed.emplace_back(eight_byte_key(b.records[i].name),
                         static_cast<std::uint32_t>(i));
  std::sort(b.keyed.begin(), b.keyed.end(), [&b](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return b.records[x.second].name < b.records[y.second].name;
  });
  for (const auto& k : b.keyed) b.order.push_back(k.second);
  return b.order;
}

void var_tree::reset() {
  if (!b_) return;
  body& b = *b_;
  b.records.clear();
  b.cells.clear();
  b.names.reset();
  b.index.clear();
  b.indexed = 0;
}

}  // namespace vintra
