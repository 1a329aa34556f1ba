// Reads a source file line by line, whole lines of any length, through one
// large buffer. A carriage return directly before a line feed is dropped.
// The read position can be saved and restored (classification reads ahead
// and gives the lines back).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vintra {

class line_reader {
 public:
  explicit line_reader(std::FILE* file);
  /// Reads the next line into out, its line feed kept. False at end of file.
  bool read_line(std::string& out);
  long tell() const { return buf_offset_ + static_cast<long>(begin_); }
  void seek(long pos);

 private:
  bool fill();
  int fd_;
  std::unique_ptr<char[]> buf_;  // not zeroed: only read bytes are looked at
  std::size_t cap_;
  std::size_t begin_ = 0;  // next unread byte
  std::size_t end_ = 0;    // end of valid bytes
  long buf_offset_ = 0;    // file offset of buf_[0]
  bool eof_ = false;
};

}  // namespace vintra
