// A fresh run in-process that scans source texts given as strings, each as
// a module of its own, with a small set of reserved words; what the scan
// printed and the record file it wrote.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "classification/scan.h"
#include "driver/run.h"
#include "support/files.h"

namespace vintra::testing_util {

/// The type and directive words most tests need.
extern const std::initializer_list<const char*> kTestWords;
/// The words a res_word.txt lists for C: the built-in type words first,
/// then the other keywords and the directive words.
extern const std::initializer_list<const char*> kCKeywords;

class scan_run {
 public:
  explicit scan_run(std::initializer_list<const char*> words = kTestWords);
  ~scan_run();
  scan_run(const scan_run&) = delete;
  scan_run& operator=(const scan_run&) = delete;

  /// Enters the next file as a new module (the first one is module 1) and
  /// gives the scan that reads it.
  scan_context next_file(std::string_view module_name = "A.C");
  /// Scans the text, the bytes exactly as given, as the next file.
  void scan(std::string_view text, std::string_view module_name = "A.C");

  /// What the scan printed so far.
  std::string output();
  /// The whole record file, every byte as written.
  std::string record_bytes();
  /// The type index of a global, or -1 when there is no such global.
  int global_type(std::string_view name) const;

  run_state run;

 private:
  char* out_buf_ = nullptr;
  std::size_t out_len_ = 0;
};

}  // namespace vintra::testing_util
