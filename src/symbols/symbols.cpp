#include "symbols/symbols.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vintra {

func_rec* find_func(symbol_tables& syms, std::string_view name, bool insert,
                    const record_context& ctx) {
  auto it = syms.functions_root.find(name);
  if (it != syms.functions_root.end()) return &it->second;
  if (!insert) return nullptr;
  func_rec& f = syms.functions_root[std::string(name)];
  f.name.assign(name);
  f.type = ctx.decl.decl_type != 0 ? ctx.decl.decl_type : kTypeInt;
  f.module = ctx.cur_module;
  return &f;
}

namespace {

// Type of a new var_rec: inside an initializer or an array dimension it is
// unknown, except for a globals-used filing; a member chain without a
// declaration type is taken for a struct.
int new_var_type(const decl_state& d) {
  if ((d.in_init == 0 && d.in_brackets == 0) || d.global_use == 1)
    return d.member_len != 0 && d.decl_type == 0 ? kTypeStruct : d.decl_type;
  return kTypeUnknown;
}

var_rec& add_record(var_tree& tree, std::string_view name) { return tree[name]; }
var_rec& add_record(global_tree& tree, std::string_view name) {
  return tree[std::string(name)];
}

}  // namespace

template <typename Tree>
int note_var(Tree& tree, std::string_view name, int line, note_mode mode,
             const record_context& ctx) {
  decl_state& d = ctx.decl;
  auto it = tree.find(name);
  if (it == tree.end()) {
    if (mode == note) {
      var_rec& v = add_record(tree, name);
      v.type = new_var_type(d);
      v.lines.push_back({line, ctx.cur_module});
    }
    return 0;
  }
  var_rec& v = it->second;
  if (mode == take_type)
    d.decl_type = v.type;
  else if (mode == note)
    note_found_var(v, line, ctx);
  return 1;
}

void note_found_var(var_rec& v, int line, const record_context& ctx) {
  const decl_state& d = ctx.decl;
  const line_ref& newest = v.lines.back();
  if (newest.line == line && newest.module == ctx.cur_module) return;
  v.lines.push_back({line, ctx.cur_module});
  if (d.in_init == 0 && d.in_brackets == 0 && d.decl_type != 0) {
    if (v.type == 0)
      v.type = d.decl_type;
    else if (d.member_len != 0)
      v.type = d.decl_type;
  }
}

func_rec* find_func_cached(symbol_tables& syms, std::uint32_t id,
                           std::string_view name, const record_context& ctx) {
  // Every record of functions_root is made here.
  name_cache& c = syms.cache(id);
  if (c.func == nullptr) c.func = find_func(syms, name, true, ctx);
  return c.func;
}

namespace {

// note_var for a tree whose record of the name is cached in rec; known_absent
// says that an empty rec means the tree lacks the name.
template <typename Tree>
int note_cached(Tree& tree, var_rec*& rec, bool known_absent,
                std::string_view name, int line, note_mode mode,
                const record_context& ctx) {
  if (rec == nullptr && !known_absent) {
    auto it = tree.find(name);
    if (it != tree.end()) rec = &it->second;
  }
  decl_state& d = ctx.decl;
  if (rec == nullptr) {
    if (mode == note) {
      var_rec& v = add_record(tree, name);
      v.type = new_var_type(d);
      v.lines.push_back({line, ctx.cur_module});
      rec = &v;
    }
    return 0;
  }
  if (mode == take_type)
    d.decl_type = rec->type;
  else if (mode == note)
    note_found_var(*rec, line, ctx);
  return 1;
}

}  // namespace

int note_global(symbol_tables& syms, std::uint32_t id, std::string_view name,
                int line, note_mode mode, const record_context& ctx) {
  // Every record of globals_root is made here, so a name without a cached
  // record is not in the tree.
  name_cache& c = syms.cache(id);
  return note_cached(syms.globals_root, c.global, true, name, line, mode, ctx);
}

int note_local(symbol_tables& syms, std::uint32_t id, std::string_view name,
               int line, note_mode mode, const record_context& ctx) {
  name_cache& c = syms.body_cache(id);
  return note_cached(syms.cur_func->locals, c.local, syms.locals_complete, name,
                     line, mode, ctx);
}

int note_used(symbol_tables& syms, std::uint32_t id, std::string_view name,
              int line, const record_context& ctx) {
  name_cache& c = syms.body_cache(id);
  return note_cached(syms.cur_func->globals_used, c.used, syms.used_complete,
                     name, line, note, ctx);
}

template int note_var<var_tree>(var_tree&, std::string_view, int, note_mode,
                                const record_context&);
template int note_var<global_tree>(global_tree&, std::string_view, int,
                                   note_mode, const record_context&);

namespace {

// The first eight bytes of a name as a big-endian number, zeros after its
// end: keys in ascending order are names in ascending unsigned byte order
// as far as those bytes go, so most comparisons of a sort need no look at
// the names themselves.
std::uint64_t order_key(std::string_view name) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, name.data(), name.size() < 8 ? name.size() : 8);
  std::uint64_t key = 0;
  for (unsigned char b : bytes) key = key << 8 | b;
  return key;
}

template <typename T>
void sort_by_name(std::vector<std::pair<std::uint64_t, T>>& keyed,
                  std::string_view (*name_of)(const T&)) {
  std::sort(keyed.begin(), keyed.end(), [name_of](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return name_of(a.second) < name_of(b.second);
  });
}

}  // namespace

std::vector<const func_rec*> sorted_functions(const func_tree& tree) {
  std::vector<std::pair<std::uint64_t, const func_rec*>> keyed;
  keyed.reserve(tree.size());
  for (const auto& [name, f] : tree) keyed.emplace_back(order_key(name), &f);
  sort_by_name<const func_rec*>(
      keyed, [](const func_rec* const& f) { return std::string_view(f->name); });
  std::vector<const func_rec*> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

const std::vector<const func_rec*>& functions_by_name(symbol_tables& syms) {
  if (!syms.scan_done || syms.functions_in_order.size() != syms.functions_root.size())
    syms.functions_in_order = sorted_functions(syms.functions_root);
  return syms.functions_in_order;
}

std::vector<std::pair<const std::string*, const var_rec*>> sorted_globals(
    const global_tree& tree) {
  using entry = std::pair<const std::string*, const var_rec*>;
  std::vector<std::pair<std::uint64_t, entry>> keyed;
  keyed.reserve(tree.size());
  for (const auto& [name, v] : tree)
    keyed.emplace_back(order_key(name), entry(&name, &v));
  sort_by_name<entry>(
      keyed, [](const entry& e) { return std::string_view(*e.first); });
  std::vector<entry> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

}  // namespace vintra
