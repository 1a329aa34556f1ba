// Unformatted writers for the inner loops of the report. Each one writes
// exactly the bytes of the printf conversion named beside it, without
// parsing a format at every call. Entries are collected in memory, so that
// many of them reach the stream in one write.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vintra {

/// Decimal digits of n, with a '-' when negative, ending at end; returns the
/// first character.
inline char* format_decimal(long n, char* end) {
  char* p = end;
  unsigned long u = n < 0 ? 0UL - static_cast<unsigned long>(n)
                          : static_cast<unsigned long>(n);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 0) *--p = '-';
  return p;
}

/// The number of characters of "%ld": digits, and a '-' when negative.
inline int decimal_length(long n) {
  unsigned long u = n < 0 ? 0UL - static_cast<unsigned long>(n)
                          : static_cast<unsigned long>(n);
  int length = n < 0 ? 2 : 1;
  for (; u >= 10; u /= 10) ++length;
  return length;
}

/// Collects text in a buffer of its own and adds it to a string a buffer
/// at a time, so that the short pieces of an entry cost neither a call nor
/// a look at the string's capacity each. What is collected reaches the
/// string at flush(), which the owner calls before the string is used.
class text_builder {
 public:
  explicit text_builder(std::string& out) : out_(out) {}
  text_builder(const text_builder&) = delete;
  text_builder& operator=(const text_builder&) = delete;
  void put(char c) {
    if (used_ == kSize) flush();
    buf_[used_++] = c;
  }
  void put(std::string_view s) {
    if (s.size() > kSize - used_) {
      flush();
      if (s.size() > kSize) {
        out_.append(s);
        return;
      }
    }
    std::memcpy(buf_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  /// n copies of c.
  void repeat(char c, std::size_t n) {
    while (n > 0) {
      if (used_ == kSize) flush();
      const std::size_t k = n < kSize - used_ ? n : kSize - used_;
      std::memset(buf_ + used_, c, k);
      used_ += k;
      n -= k;
    }
  }
  /// "%-Ns"
  void left(std::string_view s, int width) {
    put(s);
    if (static_cast<int>(s.size()) < width)
      repeat(' ', static_cast<std::size_t>(width) - s.size());
  }
  /// "%-Nd" / "%-Nld" for widths up to 8.
  void number_left(long n, int width) {
    if (kSize - used_ < kNumberRoom) flush();
    char* at = buf_ + used_;
    const int len = decimal_length(n);
    format_decimal(n, at + len);
    std::memcpy(at + len, "        ", 8);  // the padding, and maybe more
    used_ += static_cast<std::size_t>(len < width ? width : len);
  }
  void flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  static constexpr std::size_t kNumberRoom = 32;  // sign, digits, 8 spaces
  std::string& out_;
  std::size_t used_ = 0;
  char buf_[kSize];
};

/// Writes the collected text and empties it.
inline void flush_text(std::FILE* out, std::string& text) {
  fwrite_unlocked(text.data(), 1, text.size(), out);
  text.clear();
}

}  // namespace vintra
