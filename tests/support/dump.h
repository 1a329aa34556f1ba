// The one text form in which tests show what a scan filed: the functions,
// the globals, a per-body tree of variables, and the record file.
//
// A record is its name and, in braces, its fields, each a letter and a
// value; records follow in name order, separated by a space:
//
//   add{t1 d10 m1 u14,3@2} main{t1 d1 m1 cadd,printf}
//   count{t1 l2,5,7@2} p->next{t9 l8}
//
//   t  the type index
//   d  a function's line of definition (0 or -1 when it has none)
//   m  a function's module
//   u  a function's users: lines
//   c  a function's calls: names
//   l  a variable's lines
//
// A list is separated by commas; a line or a call in a module other than
// module 1 has "@<module>" after it. A field whose list is empty is left
// out. The keys choose the fields shown (by default all of them), always in
// the order above: dump_globals(globals, "l") gives "count{l2,5,7@2}".
#pragma once

#include <string>
#include <string_view>

#include "symbols/tables.h"

namespace vintra::testing_util {

std::string dump_functions(const func_tree& functions,
                           std::string_view keys = "tdmuc");
std::string dump_globals(const global_tree& globals,
                         std::string_view keys = "tl");
std::string dump_vars(const var_tree& vars, std::string_view keys = "tl");

/// The record file's bytes with its separators made visible: "\n" as '|',
/// "\t" as '~' and "\v" as '^'.
std::string dump_records(std::string_view bytes);

/// A copy of the record of a name in a per-body tree; throws
/// std::out_of_range when the tree does not hold the name.
var_rec var_of(const var_tree& vars, std::string_view name);

}  // namespace vintra::testing_util
