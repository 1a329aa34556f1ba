/*
 * Turns symbol trees and record bytes into compact text that tests compare as strings. Each dump
 * walks its records in sorted or stored order and writes them as name{fields}, separated by
 * spaces. A fields object keeps only the keys the caller asks for and drops empty lists. Line
 * references read "line" or "line@module" when the module is not 1.
 */
#include "support/dump.h"

#include <stdexcept>

namespace vintra::testing_util {
namespace {

// Appends "@<module>" after an item of a module other than module 1.
void add_module(std::string& list, int module) {
  if (module != 1) list += "@" + std::to_string(module);
}

void add_line(std::string& list, const line_ref& r) {
  if (!list.empty()) list += ',';
  list += std::to_string(r.line);
  add_module(list, r.module);
}

// The fields of one record that the keys ask for, in the order added.
class fields {
 public:
  explicit fields(std::string_view keys) : keys_(keys) {}
  // A kept field is its key letter followed by its value, such as 'l' and "1,2" giving "l1,2";
  // keys missing from keys_ are dropped silently.
  void add(char key, const std::string& value) {
    if (keys_.find(key) == std::string_view::npos) return;
    if (!text_.empty()) text_ += ' ';
    text_ += key + value;
  }
  // A list, left out when it is empty.
  void add_list(char key, const std::string& list) {
    if (!list.empty()) add(key, list);
  }
  const std::string& text() const { return text_; }

 private:
  // Only a view: the caller's key string must outlive this object, which here lives only for one
  // record.
  std::string_view keys_;
  std::string text_;
};

// With no kept fields the record still shows as "name{}".
void add_record(std::string& out, std::string_view name, const fields& f) {
  if (!out.empty()) out += ' ';
  out.append(name);
  out += '{' + f.text() + '}';
}

}  // namespace

std::string dump_functions(const func_tree& functions, std::string_view keys) {
  std::string out;
  for (const func_rec* fn : sorted_functions(functions)) {
    fields f(keys);
    f.add('t', std::to_string(fn->type));
    f.add('d', std::to_string(fn->line));
    f.add('m', std::to_string(fn->module));
    std::string users;
    for (const line_ref& r : fn->users) add_line(users, r);
    f.add_list('u', users);
    std::string calls;
    for (const call_ref& c : fn->calls) {
      if (!calls.empty()) calls += ',';
      calls.append(c.name);
      add_module(calls, c.module);
    }
    f.add_list('c', calls);
    add_record(out, fn->name, f);
  }
  return out;
}

std::string dump_globals(const global_tree& globals, std::string_view keys) {
  std::string out;
  for (const auto& [name, v] : sorted_globals(globals)) {
    fields f(keys);
    f.add('t', std::to_string(v->type));
    std::string lines;
    for (const line_ref& r : v->lines) add_line(lines, r);
    f.add_list('l', lines);
    add_record(out, name, f);
  }
  return out;
}

std::string dump_vars(const var_tree& vars, std::string_view keys) {
  std::string out;
  for (std::uint32_t i : vars.order()) {
    fields f(keys);
    f.add('t', std::to_string(vars.rec(i).type));
    std::string lines;
    vars.for_each_line(i, [&lines](const line_ref& r) { add_line(lines, r); });
    f.add_list('l', lines);
    add_record(out, vars.rec(i).name, f);
  }
  return out;
}

// Swaps line feed, tab and vertical tab for '|', '~' and '^' so record bytes read on one line;
// "a\tb\n" becomes "a~b|".
std::string dump_records(std::string_view bytes) {
  std::string s(bytes);
  for (char& c : s) {
    if (c == '\n') c = '|';
    if (c == '\t') c = '~';
    if (c == '\v') c = '^';
  }
  return s;
}

// Copies only the type and the line list into a new var_rec, and throws std::out_of_range when the
// name is not in the tree.
var_rec var_of(const var_tree& vars, std::string_view name) {
  const std::uint32_t i = vars.find(name);
  if (i == var_tree::npos)
    throw std::out_of_range("no variable " + std::string(name));
  var_rec v;
  v.type = vars.rec(i).type;
  vars.for_each_line(i, [&v](const line_ref& r) { v.lines.push_back(r); });
  return v;
}

}  // namespace vintra::testing_util
