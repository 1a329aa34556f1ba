// The records of the cross reference: functions, variables, the lines they
// occur on and the calls of a body. Type indexes name entries of the type
// table; the first twenty are built in, and some of them also mark what a
// declaration is.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "base/hash.h"
#include "symbols/var_tree.h"

namespace vintra {

// Built-in type indexes that also act as markers.
inline constexpr int kTypeUnknown = 0;
inline constexpr int kTypeInt = 1;
inline constexpr int kTypeEnum = 4;
inline constexpr int kTypeDefine = 8;
inline constexpr int kTypeStruct = 9;
inline constexpr int kTypeTypedef = 10;
inline constexpr int kTypeUnion = 15;
inline constexpr int kTypeClass = 16;
inline constexpr int kTypeInclude = 17;
inline constexpr int kTypePragma = 18;
inline constexpr int kTypeError = 19;

struct var_rec {
  int type = 0;
  line_list lines;  // oldest first; never empty
};

struct call_ref {
  std::string_view name;  // the called function's own name (see func_rec)
  int module;
};

struct func_rec {
  func_rec() = default;
  /// A record whose users list takes its memory from lists.
  explicit func_rec(std::pmr::memory_resource* lists) : users(lists) {}

  std::string_view name;  // the function table's own copy of the name
  int type = 1;
  // The length of the block at record_pos, when it fits; 0 when unknown.
  std::uint32_t record_len = 0;
  std::vector<call_ref> calls;
  // The names in calls, for a long list: see add_call. Most functions
  // never need one.
  std::unique_ptr<name_set> call_names;
  line_list users;  // oldest first
  int module = 0;
  int line = 0;
  long record_pos = -1;
  var_tree locals;
  var_tree globals_used;
};

// New records whose line lists take their memory from lists.
inline var_rec new_record(std::pmr::memory_resource* lists, var_rec*) {
  return var_rec{0, line_list(lists)};
}
inline func_rec new_record(std::pmr::memory_resource* lists, func_rec*) {
  return func_rec(lists);
}

}  // namespace vintra
