/*
 * Temporary files for tests: file_of writes text and rewinds it for reading, while file_text reads
 * everything from the start and then seeks to the end.
 */
#include "support/files.h"

namespace vintra::testing_util {

std::FILE* file_of(std::string_view text) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return nullptr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

std::string file_text(std::FILE* f) {
  // Flushing first lets the read see bytes still buffered from earlier writes.
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
    text.append(buf, n);
  std::fseek(f, 0, SEEK_END);  // so that writing may follow
  return text;
}

}  // namespace vintra::testing_util
