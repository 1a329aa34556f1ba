// Text made valid UTF-8 for the formats that require it: each byte that is
// not part of a well-formed UTF-8 sequence becomes U+FFFD, the replacement
// character, one for each such byte. Well-formed sequences are those of the
// Unicode standard (no overlong forms, no surrogates, nothing above
// U+10FFFF) and are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vintra {

/// The length of the well-formed UTF-8 sequence that starts at s[i] (s[i]
/// not ASCII), or 0 when none does.
inline std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
  };
  const auto tail = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
  const unsigned c = at(0);
  const unsigned c1 = at(1);
  if (c >= 0xC2 && c <= 0xDF) return tail(c1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const bool first = c == 0xE0   ? c1 >= 0xA0 && c1 <= 0xBF
                       : c == 0xED ? c1 >= 0x80 && c1 <= 0x9F
                                   : tail(c1);
    return first && tail(at(2)) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const bool first = c == 0xF0   ? c1 >= 0x90 && c1 <= 0xBF
                       : c == 0xF4 ? c1 >= 0x80 && c1 <= 0x8F
                                   : tail(c1);
    return first && tail(at(2)) && tail(at(3)) ? 4 : 0;
  }
  return 0;
}

/// Whether every byte of s is below 128; eight at a time.
inline bool is_ascii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t high = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    high |= w;
  }
  for (; n > 0; ++p, --n) high |= static_cast<unsigned char>(*p);
  return (high & 0x8080808080808080u) == 0;
}

/// s as valid UTF-8: s itself when it is (scratch is then left alone),
/// else a copy in scratch with each stray byte replaced by U+FFFD.
inline std::string_view valid_utf8(std::string_view s, std::string& scratch) {
  if (is_ascii(s)) return s;
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = utf8_sequence_length(s, i);
    if (n == 0) break;
    i += n;
  }
  if (i == s.size()) return s;
  scratch.assign(s.substr(0, i));
  while (i < s.size()) {
    const std::size_t n = static_cast<unsigned char>(s[i]) < 0x80
                              ? 1
                              : utf8_sequence_length(s, i);
    if (n == 0) {
      scratch += "\xEF\xBF\xBD";
      ++i;
    } else {
      scratch.append(s.substr(i, n));
      i += n;
    }
  }
  return scratch;
}

}  // namespace vintra
