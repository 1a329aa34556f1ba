// The module table: the names of the files read (command-line files and
// headers, in the order opened). Entry 0, "[unknown]", stands for no known
// module; cur_module is the file being scanned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/hash.h"

namespace vintra {

// Where a module came from: the path it was opened by, the module whose
// include line named it (0 for a command-line file, and for entry 0), and
// the header names its include lines named that were found nowhere, each
// once, in the order first met.
struct module_origin {
  std::string path;
  int parent = 0;
  std::vector<std::string> missing;
};

struct module_table {
  module_table() { add("[unknown]", "", 0); }
  std::vector<std::string> module_names;
  std::vector<module_origin> origins;  // by module index
  name_set known;
  int cur_module = 0;
  int module_count() const { return static_cast<int>(module_names.size()); }
  /// Enters a name and returns its module index.
  int add(std::string_view name) { return add(name, name, 0); }
  /// Enters a file opened by path and included by parent (0: none).
  int add(std::string_view name, std::string_view path, int parent) {
    module_names.emplace_back(name);
    origins.push_back({std::string(path), parent, {}});
    known.emplace(name);
    return module_count() - 1;
  }
  bool contains(std::string_view name) const {
    return known.find(name) != known.end();
  }
  const std::string& name(int index) const {
    return module_names[static_cast<std::size_t>(index)];
  }
  /// Notes a header that an include line of module named and that could
  /// not be opened.
  void add_missing(int module, std::string_view header) {
    std::string key = std::to_string(module);
    key += '\0';
    key += header;
    if (!missing_seen.emplace(std::move(key)).second) return;
    origins[static_cast<std::size_t>(module)].missing.emplace_back(header);
  }
  name_set missing_seen;  // module index, '\0', header name
};

}  // namespace vintra
