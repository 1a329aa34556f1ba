// The function record file: one text block per closed function body, holding
// its calls, parameters, locals and globals used. Written when the body
// closes, read back by the verbose section and the call tree.
//
// Block layout (every character one byte):
//   calls part:    " name module" per call, then "\n"
//   parameters:    "\t" when none, else " name type" per parameter, then "\n"
//   locals:        "\t" when none, else " name type line line ...\n" per local
//   globals used:  only when any: "\v", then entries as for locals
//   end of block:  "\n"
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vintra {

struct run_state;

/// Where a block is put together before it is written: kept by the run, so
/// its memory serves every block.
struct block_buffer {
  std::unique_ptr<char[]> text;
  std::size_t capacity = 0;
};

/// Writes the block of cur_func, stores its position in record_pos and
/// empties the per-body lists and the parameter tree.
void write_function_record(run_state& run);

/// Reads one white-space separated name; false at end of file.
bool read_record_name(std::FILE* f, std::string& out);
/// Reads one optionally signed decimal number; false when none follows.
bool read_record_number(std::FILE* f, long& out);

/// Reads the record file forward from a position through a buffer of its
/// own, as getc and ungetc would, with the two readers above as members.
/// It reads with pread and leaves the stream's position alone, so readers
/// in several threads may share one file.
class record_reader {
 public:
  /// len: the length of the block at pos, read at once; 0 reads on to the
  /// end of the file, a buffer at a time.
  record_reader(std::FILE* file, long pos, std::uint32_t len = 0);
  int get() {
    return p_ != end_ || fill() ? static_cast<unsigned char>(*p_++) : EOF;
  }
  /// Gives back the character that the last get() returned (not EOF).
  void unget() { --p_; }
  bool name(std::string& out);
  bool number(long& out);

 private:
  bool fill();
  int fd_;
  long pos_;  // of the byte after the buffer's text
  std::uint32_t left_;  // of a block of known length, still unread
  bool bounded_;
  char buf_[4096];
  const char* p_ = buf_;
  const char* end_ = buf_;
};

}  // namespace vintra
