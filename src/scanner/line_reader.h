// Reads a source file line by line, whole lines of any length, through one
// large buffer. A carriage return directly before a line feed is dropped.
// The read position can be saved and restored (classification reads ahead
// and gives the lines back). A file read whole beforehand is read from
// memory the same way.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace vintra {

class line_reader {
 public:
  explicit line_reader(std::FILE* file);
  /// Reads lines from size bytes already in memory.
  line_reader(std::unique_ptr<char[]> text, std::size_t size);
  /// Reads the next line into out, its line feed kept. False at end of file.
  bool read_line(std::string& out);
  /// The same for a line known to take the next length bytes, its line
  /// feed (if any) included: a file read whole and split into lines before.
  void read_known_line(std::string& out, std::size_t length) {
    const char* p = buf_.get() + begin_;
    begin_ += length;
    if (length >= 2 && p[length - 1] == '\n' && p[length - 2] == '\r') {
      out.assign(p, length - 2);
      out.push_back('\n');
    } else {
      out.assign(p, length);
    }
  }
  /// The reader's buffer, for reuse; the reader is empty afterwards.
  std::unique_ptr<char[]> take_buffer(std::size_t& capacity) {
    capacity = cap_;
    cap_ = begin_ = end_ = 0;
    return std::move(buf_);
  }
  /// Passes over a line known to take the next length bytes.
  void skip_known_line(std::size_t length) { begin_ += length; }
  long tell() const { return buf_offset_ + static_cast<long>(begin_); }
  void seek(long pos);

 private:
  bool fill();
  int fd_ = -1;
  std::unique_ptr<char[]> buf_;  // not zeroed: only read bytes are looked at
  std::size_t cap_;
  std::size_t begin_ = 0;  // next unread byte
  std::size_t end_ = 0;    // end of valid bytes
  long buf_offset_ = 0;    // file offset of buf_[0]
  bool eof_ = false;
};

}  // namespace vintra
