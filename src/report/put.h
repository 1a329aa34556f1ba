// Unformatted writers for the inner loops of the report. Each one writes
// exactly the bytes of the printf conversion named beside it, without
// parsing a format at every call. The append_ forms collect a whole entry in
// memory, so that it reaches the stream in one write.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vintra {

/// "%s"
inline void put_text(std::FILE* out, std::string_view s) {
  fwrite_unlocked(s.data(), 1, s.size(), out);
}

/// n spaces ("%*s" of an empty text).
inline void put_spaces(std::FILE* out, int n) {
  static const char kSpaces[] = "                                ";
  while (n > 0) {
    const int k = n < 32 ? n : 32;
    fwrite_unlocked(kSpaces, 1, static_cast<std::size_t>(k), out);
    n -= k;
  }
}

/// "%-Ns": the text, then spaces up to the width; a longer text runs over.
inline void put_left(std::FILE* out, std::string_view s, int width) {
  put_text(out, s);
  put_spaces(out, width - static_cast<int>(s.size()));
}

/// "%Ns": spaces up to the width, then the text.
inline void put_right(std::FILE* out, std::string_view s, int width) {
  put_spaces(out, width - static_cast<int>(s.size()));
  put_text(out, s);
}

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

/// "%d" / "%ld"
inline void put_number(std::FILE* out, long n) {
  char buf[24];
  char* end = buf + sizeof buf;
  const char* p = format_decimal(n, end);
  fwrite_unlocked(p, 1, static_cast<std::size_t>(end - p), out);
}

/// "%-Nd" / "%-Nld" for widths up to 32.
inline void put_number_left(std::FILE* out, long n, int width) {
  char buf[64];
  char* end = buf + 24;
  char* p = format_decimal(n, end);
  const int len = static_cast<int>(end - p);
  if (len < width) {
    std::memset(end, ' ', static_cast<std::size_t>(width - len));
    end += width - len;
  }
  fwrite_unlocked(p, 1, static_cast<std::size_t>(end - p), out);
}

/// "%-Ns" into a text.
inline void append_left(std::string& out, std::string_view s, int width) {
  out.append(s);
  if (static_cast<int>(s.size()) < width)
    out.append(static_cast<std::size_t>(width) - s.size(), ' ');
}

/// "%-Nd" / "%-Nld" into a text.
inline void append_number_left(std::string& out, long n, int width) {
  char buf[24];
  char* end = buf + sizeof buf;
  const char* p = format_decimal(n, end);
  const int len = static_cast<int>(end - p);
  out.append(p, static_cast<std::size_t>(len));
  if (len < width) out.append(static_cast<std::size_t>(width - len), ' ');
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
