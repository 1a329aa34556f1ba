// Hashing of names: a fast hash of short texts and the sets and maps keyed
// by name that use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vintra {

/// A fast hash of a short text, eight bytes at a time; the last one to
/// seven bytes are read with at most two loads that may overlap.
inline std::uint64_t hash_text(std::string_view s) noexcept {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = s.size() * kMul;
  const char* p = s.data();
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * kMul;
    h ^= h >> 29;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t v;
    if (n >= 4) {
      std::uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      v = a | static_cast<std::uint64_t>(b) << 32;
    } else {
      v = static_cast<unsigned char>(p[0]) |
          static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2]))
              << 8 |
          static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1]))
              << 16;
    }
    h = (h ^ v) * kMul;
  }
  h ^= h >> 32;
  h *= kMul;
  return h ^ (h >> 29);
}

// Not declared noexcept on purpose: the standard library then keeps each
// key's hash in its node, so a look-up compares stored hashes instead of
// hashing every key it passes in a bucket.
struct string_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const {
    return static_cast<std::size_t>(hash_text(s));
  }
};

/// A set of names that strings and string views can look up.
using name_set = std::unordered_set<std::string, string_hash, std::equal_to<>>;

}  // namespace vintra
