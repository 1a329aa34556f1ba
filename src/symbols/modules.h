// The module table: the names of the files read (command-line files and
// headers, in the order opened). Entry 0, "[unknown]", stands for no known
// module; cur_module is the file being scanned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/hash.h"

namespace vintra {

struct module_table {
  module_table() { add("[unknown]"); }
  std::vector<std::string> module_names;
  name_set known;
  int cur_module = 0;
  int module_count() const { return static_cast<int>(module_names.size()); }
  /// Enters a name and returns its module index.
  int add(std::string_view name) {
    module_names.emplace_back(name);
    known.emplace(name);
    return module_count() - 1;
  }
  bool contains(std::string_view name) const { return known.find(name) != known.end(); }
  const std::string& name(int index) const {
    return module_names[static_cast<std::size_t>(index)];
  }
};

}  // namespace vintra
