// Decimal numbers written without a format: exactly the bytes of "%ld".
#pragma once

#include <cstdint>
#include <cstring>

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
      "000102030405060708091011121314151617181920212223242526272829303132333435"
      "36373839"
      "404142434445464748495051525354555657585960616263646566676869707172737475"
      "76777879"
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

}  // namespace vintra
