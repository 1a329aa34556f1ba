// Unformatted writers for the inner loops of the report. Each one writes
// exactly the bytes of the printf conversion named beside it, without
// parsing a format at every call. Entries are collected in memory, so that
// many of them reach the stream in one write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/decimal.h"

namespace vintra {

/// For sizeof(T) <= n <= 2 * sizeof(T): copies the first and the last
/// sizeof(T) bytes, which overlap and cover all n.
template <typename T>
inline void copy_ends(char* to, const char* from, std::size_t n) {
  T first, last;
  std::memcpy(&first, from, sizeof(T));
  std::memcpy(&last, from + n - sizeof(T), sizeof(T));
  std::memcpy(to, &first, sizeof(T));
  std::memcpy(to + n - sizeof(T), &last, sizeof(T));
}

/// Copies n bytes from from to to; most texts of an entry are a few bytes
/// long, and are copied here without a call.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    copy_ends<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    copy_ends<std::uint32_t>(to, from, n);
  } else if (n != 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

/// Text made for the report, written straight into its room: unlike a
/// string's, the room is not filled before it is written. Its memory is
/// kept when it is cleared, so a text reused for piece after piece grows
/// only at first.
class text_buffer {
 public:
  const char* data() const { return text_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(text_.get(), size_); }
  void clear() { size_ = 0; }
  void swap(text_buffer& other) noexcept {
    text_.swap(other.text_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  /// Room for at least n more characters after the text; returns where
  /// they go, and in left how many fit.
  char* room(std::size_t n, std::size_t& left) {
    if (capacity_ - size_ < n) grow(n);
    left = capacity_ - size_;
    return text_.get() + size_;
  }
  /// The text now ends at end, within the room last given.
  void end_at(const char* end) {
    size_ = static_cast<std::size_t>(end - text_.get());
  }

 private:
  void grow(std::size_t n) {
    std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_ * 2;
    if (capacity - size_ < n) capacity = size_ + n;
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(bigger.get(), text_.get(), size_);
    text_ = std::move(bigger);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> text_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

/// Writes into a text_buffer with no call and one comparison for each short
/// piece of an entry. What is written is part of the text at flush(), which
/// the owner calls before the text is used.
class text_builder {
 public:
  explicit text_builder(text_buffer& out) : out_(out) { refill(kChunk); }
  text_builder(const text_builder&) = delete;
  text_builder& operator=(const text_builder&) = delete;
  void put(char c) {
    if (at_ == end_) refill(1);
    *at_++ = c;
  }
  void put(std::string_view s) {
    if (static_cast<std::size_t>(end_ - at_) < s.size()) refill(s.size());
    copy_short(at_, s.data(), s.size());
    at_ += s.size();
  }
  /// n copies of c.
  void repeat(char c, std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) refill(n);
    std::memset(at_, c, n);
    at_ += n;
  }
  /// "%-Ns"
  void left(std::string_view s, int width) {
    put(s);
    if (static_cast<int>(s.size()) < width)
      repeat(' ', static_cast<std::size_t>(width) - s.size());
  }
  /// "%-Nd" / "%-Nld" for widths up to 8.
  void number_left(long n, int width) {
    if (static_cast<std::size_t>(end_ - at_) < kNumberRoom) refill(kNumberRoom);
    const int len = static_cast<int>(write_decimal(at_, n) - at_);
    std::memcpy(at_ + len, "        ", 8);  // the padding, and maybe more
    at_ += len < width ? width : len;
  }
  /// "%-Nld" of a number whose n digits (n below 8, N at most 8) are the
  /// first bytes of digits, in memory order.
  void digits_left(std::uint64_t digits, int n, int width) {
    if (static_cast<std::size_t>(end_ - at_) < kNumberRoom) refill(kNumberRoom);
    std::memcpy(at_, &digits, 8);
    std::memcpy(at_ + n, "        ", 8);
    at_ += n < width ? width : n;
  }
  void flush() { out_.end_at(at_); }

 private:
  // Room for at least n more characters, and some to go on with.
  [[gnu::noinline]] void refill(std::size_t n) {
    if (at_ != nullptr) out_.end_at(at_);
    std::size_t left;
    at_ = out_.room(n < kChunk ? kChunk : n, left);
    end_ = at_ + left;
  }
  static constexpr std::size_t kChunk = 4096;
  static constexpr std::size_t kNumberRoom = 32;  // sign, digits, 8 spaces
  text_buffer& out_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

/// Writes the collected text and empties it.
inline void flush_text(std::FILE* out, text_buffer& text) {
  fwrite_unlocked(text.data(), 1, text.size(), out);
  text.clear();
}

}  // namespace vintra
