/*
 * Keeps a window of the file in one buffer, with buf_offset_ as the file offset of its first byte.
 * read_line searches the window for a line feed and calls fill, which moves the unread bytes to
 * the front and reads more, until one turns up or the file ends. tell and seek work in file
 * offsets, and seek reuses the window when it can.
 */
#include "scanner/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vintra {

namespace {
constexpr std::size_t kChunk = 256 * 1024;
}

line_reader::line_reader(std::FILE* file)
    : fd_(::fileno(file)),
      buf_(std::make_unique_for_overwrite<char[]>(kChunk)),
      cap_(kChunk) {
  // Makes tell agree with the file offset when the FILE was already read from; if lseek fails (a
  // pipe, say) offsets count from 0.
  const off_t start = ::lseek(fd_, 0, SEEK_CUR);
  buf_offset_ = start < 0 ? 0 : static_cast<long>(start);
}

// eof_ starts true, so fill never reads and lines come only from these bytes.
line_reader::line_reader(std::unique_ptr<char[]> text, std::size_t size)
    : buf_(std::move(text)), cap_(size), end_(size), eof_(true) {}

// Moves the unread bytes to the front and reads more after them; grows the
// buffer when a line fills it. False when nothing more could be read.
bool line_reader::fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
    buf_offset_ += static_cast<long>(begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Only a single line that fills the whole buffer doubles it, for example 256 KiB to 512 KiB.
  if (end_ == cap_) {
    auto bigger = std::make_unique_for_overwrite<char[]>(cap_ * 2);
    std::memcpy(bigger.get(), buf_.get(), end_);
    buf_ = std::move(bigger);
    cap_ *= 2;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, buf_.get() + end_, cap_ - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    eof_ = true;  // end of file, or an error that ends the file here
    return false;
  }
}

bool line_reader::read_line(std::string& out) {
  std::size_t searched = begin_;
  for (;;) {
    const void* nl = std::memchr(buf_.get() + searched, '\n', end_ - searched);
    if (nl != nullptr) {
      const std::size_t stop = static_cast<const char*>(nl) - buf_.get();
      const std::size_t len = stop - begin_;
      // A CR LF ending becomes a lone line feed.
      if (len > 0 && buf_[stop - 1] == '\r') {
        out.assign(buf_.get() + begin_, len - 1);
        out.push_back('\n');
      } else {
        out.assign(buf_.get() + begin_, len + 1);  // the line feed with it
      }
      begin_ = stop + 1;
      return true;
    }
    const std::size_t pending = end_ - begin_;
    if (!fill()) {
      // A last line without a line feed is returned as it stands.
      if (begin_ == end_) return false;
      out.assign(buf_.get() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    // fill left begin_ at 0, so the search resumes after the pending bytes already searched.
    searched = begin_ + pending;
  }
}

void line_reader::seek(long pos) {
  const long window_end = buf_offset_ + static_cast<long>(end_);
  // Inside the window only begin_ moves and no system call is made; pos equal to the window's end
  // is included.
  if (pos >= buf_offset_ && pos <= window_end) {
    begin_ = static_cast<std::size_t>(pos - buf_offset_);
    return;
  }
  ::lseek(fd_, pos, SEEK_SET);
  buf_offset_ = pos;
  begin_ = end_ = 0;
  eof_ = false;
}

}  // namespace vintra
