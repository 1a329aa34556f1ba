// Type names and the declaration state kept while scanning: a few flags that
// describe the declaration in progress, updated one character at a time,
// shared by every scan of the run (nested header scans included).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reswords/word_tree.h"
#include "symbols/tables.h"

namespace vintra {

struct type_table {
  type_table();
  std::vector<std::string> type_names;
  // First index of each name, for the lookup in index order.
  std::unordered_map<std::string, int, string_hash, std::equal_to<>>
      first_index;
  int type_count() const { return static_cast<int>(type_names.size()); }
};

struct decl_state {
  int decl_type = 0;
  int tag_type = 0;
  int typedef_pending = 0;
  int tag_pending = 0;
  int in_init = 0;
  int in_braces = 0;
  int in_brackets = 0;
  int in_parens = 0;
  int in_param_list = 0;
  int in_directive = 0;
  int after_scope = 0;
  int member_len = 0;
};

/// The first index of the word in type_names (1 on), or 0 when it is none.
int type_word_index(const type_table& types, std::string_view word);
/// What a type word, found at index i, does to the declaration state.
void apply_type_keyword(decl_state& decl, int i);
/// The per-character update of the flags (inline: it runs for nearly every
/// character of the source).
inline void update_declaration_state(decl_state& decl, char c) {
  if (decl.decl_type != 0 && c == ';')
    decl.decl_type = 0;
  else if (decl.decl_type == kTypeDefine && c == '\n')
    decl.decl_type = 0;
  else if (decl.decl_type != 0 && c == '=')
    decl.in_init = 1;
  else if (decl.decl_type != 0 && c == '{')
    decl.in_braces = 1;
  else if (decl.decl_type != 0 && c == '[')
    decl.in_brackets = 1;

  if (c == '(')
    decl.in_parens = 1;
  else if (c == ')')
    decl.in_parens = 0;

  if (decl.in_param_list && c == ')') {
    decl.decl_type = 0;
    decl.in_param_list = 0;
  }
  if (c == ';' && !decl.in_braces &&
      (decl.typedef_pending || decl.tag_type != 0)) {
    decl.typedef_pending = 0;
    decl.tag_type = 0;
    return;
  }
  if (decl.in_init && (c == ',' || c == ';')) {
    decl.in_init = 0;
    return;
  }
  if (c == '}') {
    decl.in_braces = 0;
    return;
  }
  if (c == ']') decl.in_brackets = 0;
}

/// What filing a name reads of the declaration in progress.
inline record_context record_context_of(const decl_state& d, int cur_module) {
  return {d.decl_type,  d.in_init, d.in_brackets,
          d.member_len, false,     cur_module};
}

/// Appends the name to the type table and makes it a reserved word.
void add_type_name(type_table& types, word_tree& words, std::string_view name);

}  // namespace vintra
