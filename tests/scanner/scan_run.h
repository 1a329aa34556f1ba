// A fresh run with a small reserved-word tree, scanning source texts given as
// strings, and compact views of what the scan recorded.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "driver/run.h"

namespace vintra {

// The type and directive words the tests rely on.
extern const std::initializer_list<const char*> kTestWords;

class scan_run {
 public:
  explicit scan_run(std::initializer_list<const char*> words = kTestWords);
  ~scan_run();
  scan_run(const scan_run&) = delete;
  scan_run& operator=(const scan_run&) = delete;

  /// Scans the text as one file (the bytes exactly as given).
  void scan(const std::string& text);

  /// The global names in ascending order with their lines:
  /// "a@1 b@2,3".
  std::string globals() const;
  /// Type index of a global, or -1 when it was not recorded.
  int global_type(const std::string& name) const;
  /// What the scan printed to standard output.
  std::string output();

  run_state run;

 private:
  char* out_buf_ = nullptr;
  std::size_t out_len_ = 0;
};

/// A file holding exactly the given bytes, positioned at its start.
std::FILE* file_of(const std::string& text);

}  // namespace vintra
