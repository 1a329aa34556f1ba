/*
 * Sets up a fresh run for tests: the constructor loads the given words into the word tree, opens a
 * temporary record file and an in-memory output stream, and registers module "t.c" as the current
 * one. scan writes the text to a temporary file and scans it with a scan context taken from the
 * run, so state left in run carries into later scans. output and the destructor must flush or
 * close the stream before its buffer is read or freed.
 */
#include "scan_run.h"

#include <cstdlib>

#include "classification/scan.h"

namespace vintra {

const std::initializer_list<const char*> kTestWords = {
    "int",  "char",  "long", "struct",  "typedef", "define", "union",
    "enum", "class", "void", "include", "pragma",  "error",  "unsigned"};

// Rewinds after writing so the scan starts at the first byte; when tmpfile fails it returns
// nullptr and scan then does nothing.
std::FILE* file_of(const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return nullptr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

scan_run::scan_run(std::initializer_list<const char*> words) {
  for (const char* w : words) find_word(run.words, w, true);
  run.records.record_file = std::tmpfile();
  // open_memstream updates out_buf_ and out_len_ only at fflush or fclose, which is why output
  // flushes first.
  run.out = open_memstream(&out_buf_, &out_len_);
  run.modules.cur_module = run.modules.add("t.c");
}

// The stream is closed before out_buf_ is freed, since closing it may still write to that buffer.
scan_run::~scan_run() {
  if (run.records.record_file != nullptr) std::fclose(run.records.record_file);
  if (run.out != nullptr) std::fclose(run.out);
  std::free(out_buf_);
}

void scan_run::scan(const std::string& text) {
  std::FILE* f = file_of(text);
  if (f == nullptr) return;
  scan_context scan = run.scan();
  scan_file(scan, f);
  std::fclose(f);
}

std::string scan_run::globals() const {
  std::string out;
  for (const auto& [name, v] : sorted_globals(run.syms.globals_root)) {
    if (!out.empty()) out += ' ';
    out += std::string(name) + '@';
    for (std::size_t i = 0; i < v->lines.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(v->lines[i].line);
    }
  }
  return out;
}

int scan_run::global_type(const std::string& name) const {
  const var_rec* v = run.syms.globals_root.find(name);
  return v == nullptr ? -1 : v->type;
}

// Until the stream has written anything, out_buf_ may still be null, so an empty string stands in
// for it.
std::string scan_run::output() {
  std::fflush(run.out);
  return std::string(out_buf_ != nullptr ? out_buf_ : "", out_len_);
}

}  // namespace vintra
