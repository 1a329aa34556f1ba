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

/// "%ld" written at out, which has room for 20 characters; returns the end.
/// Numbers below 10,000 (nearly every line number) take a short way.
inline char* write_decimal(char* out, long n) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (n >= 0 && n < 10000) {
    const auto u = static_cast<unsigned>(n);
    if (u < 10) {
      *out = static_cast<char>('0' + u);
      return out + 1;
    }
    if (u < 100) {
      std::memcpy(out, kPairs + 2 * u, 2);
      return out + 2;
    }
    if (u < 1000) {
      *out = static_cast<char>('0' + u / 100);
      std::memcpy(out + 1, kPairs + 2 * (u % 100), 2);
      return out + 3;
    }
    std::memcpy(out, kPairs + 2 * (u / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (u % 100), 2);
    return out + 4;
  }
  char* end = out + decimal_length(n);
  format_decimal(n, end);
  return end;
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
    if (s.size() > kSize - used_) return put_after_flush(s);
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
    const int len = static_cast<int>(write_decimal(at, n) - at);
    std::memcpy(at + len, "        ", 8);  // the padding, and maybe more
    used_ += static_cast<std::size_t>(len < width ? width : len);
  }
  void flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  // put() of a text that does not fit in what is left of the buffer.
  [[gnu::noinline]] void put_after_flush(std::string_view s) {
    flush();
    if (s.size() > kSize) {
      out_.append(s);
      return;
    }
    std::memcpy(buf_, s.data(), s.size());
    used_ = s.size();
  }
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
