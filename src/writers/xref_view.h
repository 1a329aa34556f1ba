// Writers take the finished cross reference and give text: the report
// sections, learn mode, the JSON document and the DOT call graph. Each one
// reads the run through an xref_view, writes to the FILE* it is given and
// lays its lines out for the width it is given (the document and the graph
// have no width); none of them can change the run.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "symbols/modules.h"
#include "symbols/record_file.h"
#include "symbols/tables.h"

namespace vintra {

/// A global as the writers list it: its name and its record.
using global_entry = std::pair<std::string_view, const var_rec*>;

/// The functions and the globals in ascending byte order of their names,
/// made once when the scan is over and read by every writer.
struct name_orders {
  std::vector<const func_rec*> functions;
  std::vector<global_entry> globals;
};

/// Both orders of the tables. With threads >= 2 the globals are sorted on a
/// thread of their own (when one can be had) while this one sorts the
/// functions: each costs a few milliseconds, mostly waiting for memory.
name_orders sort_by_name(const func_tree& functions, const global_tree& globals,
                         int threads);

/// What the writers read of a finished run. Everything it refers to must
/// stay as it is while a writer runs.
struct xref_view {
  // Every function and every global, in name order.
  std::span<const func_rec* const> functions;
  std::span<const global_entry> globals;
  // The functions by name, for the call tree's look-ups.
  const func_tree& functions_root;
  // The files read by module index; entry 0 is "[unknown]".
  const std::vector<std::string>& module_names;
  // The type names by type index.
  const std::vector<std::string>& type_names;
  // The record file, mapped when the verbose section is to read it (else
  // nothing is mapped), and the file itself: what is not mapped is read
  // from it, and the call tree reads it through the stream.
  const record_map& records;
  std::FILE* record_file;
  // The date line of every page header.
  const std::string& print_date;
  // 1 when functions without a definition get verbose entries too.
  int list_undefined;
  // The text whose pairs are examined after each verbose entry.
  const std::string& format_string;
  // Where each module came from, by module index (paths, includers,
  // headers not found); empty when the writer needs none of it.
  std::span<const module_origin> module_origins = {};

  const std::string& module_name(int module) const {
    return module_names[static_cast<std::size_t>(module)];
  }
  const std::string& type_name(long type) const {
    return type_names[static_cast<std::size_t>(type)];
  }
};

}  // namespace vintra
