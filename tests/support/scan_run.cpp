/*
 * Builds an in-process run for scanning test texts. The constructor fills the word table, opens a
 * temporary record file and sends output to a memory stream; the destructor closes both and frees
 * the buffer. Each text becomes a new, current module before scan_file reads it from a temporary
 * file.
 */
#include "support/scan_run.h"

#include <cstdlib>

namespace vintra::testing_util {

const std::initializer_list<const char*> kTestWords = {
    "int",  "char",  "long", "struct",  "typedef", "define", "union",
    "enum", "class", "void", "include", "pragma",  "error",  "unsigned"};

const std::initializer_list<const char*> kCKeywords = {
    "int",    "char",   "long",     "enum",     "float",    "double", "FILE",
    "define", "struct", "typedef",  "void",     "unsigned", "extern", "short",
    "union",  "class",  "include",  "pragma",   "error",    "auto",   "break",
    "case",   "const",  "continue", "default",  "do",       "else",   "for",
    "goto",   "if",     "inline",   "register", "return",   "signed", "sizeof",
    "static", "switch", "volatile", "while",    "ifdef",    "ifndef", "endif",
    "elif",   "undef",  "line",     "defined"};

scan_run::scan_run(std::initializer_list<const char*> words) {
  // Every listed word goes into the run's word table before any text is scanned.
  for (const char* w : words) find_word(run.words, w, true);
  // tmpfile may give null, so the destructor checks before closing.
  run.records.record_file = std::tmpfile();
  run.out = open_memstream(&out_buf_, &out_len_);
}

scan_run::~scan_run() {
  if (run.records.record_file != nullptr) std::fclose(run.records.record_file);
  if (run.out != nullptr) std::fclose(run.out);
  std::free(out_buf_);
}

scan_context scan_run::next_file(std::string_view module_name) {
  // The added module is made current before the scan starts, so the lines read next are filed
  // under it.
  run.modules.cur_module = run.modules.add(module_name);
  return run.scan();
}

void scan_run::scan(std::string_view text, std::string_view module_name) {
  std::FILE* f = file_of(text);
  // When no temporary file can be made, the text is dropped without adding a module.
  if (f == nullptr) return;
  scan_context scan = next_file(module_name);
  scan_file(scan, f);
  std::fclose(f);
}

std::string scan_run::output() {
  std::fflush(run.out);
  // Flushing updates out_buf_ and out_len_ to what has been printed so far.
  return std::string(out_buf_ != nullptr ? out_buf_ : "", out_len_);
}

std::string scan_run::record_bytes() {
  return file_text(run.records.record_file);
}

int scan_run::global_type(std::string_view name) const {
  const var_rec* v = run.syms.globals_root.find(name);
  return v == nullptr ? -1 : v->type;
}

}  // namespace vintra::testing_util
