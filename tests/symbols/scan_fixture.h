// Shared by the symbol tests: a run with the C keywords as reserved words, a
// way to scan a small C text as one module, and compact dumps of what the
// scan filed.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "classification/scan.h"

namespace vintra::testing_util {

// The words a res_word.txt lists for C: the built-in type words first, then
// the other keywords and the directive words.
inline void load_c_keywords(word_tree& words) {
  static const char* const kWords[] = {
      "int",     "char",     "long",   "enum",    "float",   "double",
      "FILE",    "define",   "struct", "typedef", "void",    "unsigned",
      "extern",  "short",    "union",  "class",   "include", "pragma",
      "error",   "auto",     "break",  "case",    "const",   "continue",
      "default", "do",       "else",   "for",     "goto",    "if",
      "inline",  "register", "return", "signed",  "sizeof",  "static",
      "switch",  "volatile", "while",  "ifdef",   "ifndef",  "endif",
      "elif",    "undef",    "line",   "defined"};
  for (const char* w : kWords) find_word(words, w, true);
}

// A run that scans into a temporary record file; output is discarded.
struct scan_run {
  scan_run() {
    load_c_keywords(run.words);
    run.records.record_file = std::tmpfile();
    run.out = std::tmpfile();
  }
  ~scan_run() {
    std::fclose(run.records.record_file);
    std::fclose(run.out);
  }
  scan_run(const scan_run&) = delete;
  scan_run& operator=(const scan_run&) = delete;

  // Scans the text as a new module (the first one scanned is module 1).
  void scan(std::string_view text, std::string_view module_name = "A.C") {
    run.modules.cur_module = run.modules.add(module_name);
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
    std::rewind(f);
    scan_context scan = run.scan();
    scan_file(scan, f);
    std::fclose(f);
  }

  // The whole record file, every byte as written.
  std::string record_bytes() {
    std::fflush(run.records.record_file);
    std::string bytes;
    std::fseek(run.records.record_file, 0, SEEK_SET);
    for (int c; (c = std::getc(run.records.record_file)) != EOF;)
      bytes.push_back(static_cast<char>(c));
    std::fseek(run.records.record_file, 0, SEEK_END);
    return bytes;
  }

  // The record file with its separators made visible: "\n" as '|', "\t" as
  // '~', "\v" as '^'.
  std::string records() {
    std::string s = record_bytes();
    for (char& c : s) {
      if (c == '\n') c = '|';
      if (c == '\t') c = '~';
      if (c == '\v') c = '^';
    }
    return s;
  }

  run_state run;
};

// Line references as "3,5" with "@m" after a line of a module other than 1.
inline std::string dump_lines(std::span<const line_ref> lines) {
  std::string s;
  for (const line_ref& r : lines) {
    if (!s.empty()) s += ',';
    s += std::to_string(r.line);
    if (r.module != 1) s += "@" + std::to_string(r.module);
  }
  return s;
}

// Every function in name order as "name{t<type> d<line> m<module> u<users>}"
// (the " u..." part only when it has users), separated by spaces.
inline std::string dump_functions(const run_state& run) {
  std::string s;
  for (const func_rec* f : sorted_functions(run.syms.functions_root)) {
    if (!s.empty()) s += ' ';
    s += std::string(f->name) + "{t" + std::to_string(f->type) + " d" +
         std::to_string(f->line) + " m" + std::to_string(f->module);
    if (!f->users.empty()) s += " u" + dump_lines(f->users);
    s += '}';
  }
  return s;
}

// Every global in name order as "name[type]lines", separated by spaces.
inline std::string dump_globals(const run_state& run) {
  std::string s;
  for (const auto& [name, v] : sorted_globals(run.syms.globals_root)) {
    if (!s.empty()) s += ' ';
    s += std::string(name) + "[" + std::to_string(v->type) + "]" + dump_lines(v->lines);
  }
  return s;
}

// A per-body tree as "name[type]lines", separated by spaces.
inline std::string dump_vars(const var_tree& tree) {
  std::string s;
  for (const auto& [name, v] : tree.sorted_records()) {
    if (!s.empty()) s += ' ';
    s += std::string(name) + "[" + std::to_string(v.type) + "]" + dump_lines(v.lines);
  }
  return s;
}

}  // namespace vintra::testing_util
