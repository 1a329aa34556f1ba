#include "classification/decl_state.h"

namespace vintra {

type_table::type_table()
    : type_names{"unknown", "int",    "char",     "long",   "enum",
                 "float",   "double", "FILE",     "define", "struct",
                 "typedef", "void",   "unsigned", "extern", "short",
                 "union",   "class",  "include",  "pragma", "error"} {
  for (int i = 1; i < type_count(); ++i)
    first_index.emplace(type_names[static_cast<std::size_t>(i)], i);
}

int type_word_index(const type_table& types, std::string_view word) {
  const auto it = types.first_index.find(word);
  return it == types.first_index.end() ? 0 : it->second;
}

void apply_type_keyword(decl_state& decl, int i) {
  // A type word inside parentheses with no declaration in progress and
  // outside a parameter list (a cast, a sizeof) starts no declaration.
  if (!decl.in_parens || decl.decl_type != 0 || decl.in_param_list)
    decl.decl_type = i;
  if (decl.decl_type == kTypeTypedef)
    decl.typedef_pending = 1;
  else if (decl.decl_type == kTypeStruct || decl.decl_type == kTypeClass)
    decl.tag_pending = 1;
}

void add_type_name(type_table& types, word_tree& words, std::string_view name) {
  types.first_index.emplace(std::string(name), types.type_count());
  types.type_names.emplace_back(name);
  find_word(words, name, true);
}

}  // namespace vintra
