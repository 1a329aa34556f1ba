// The function record file: one text block per closed function body, holding
// its calls, parameters, locals and globals used. Made when the body
// closes and appended through a record_writer (in a run, by a thread of its
// own); read back by the verbose section and the call tree once the scan is
// over.
//
// Block layout (every character one byte):
//   calls part:    " name module" per call, then "\n"
//   parameters:    "\t" when none, else " name type" per parameter, then "\n"
//   locals:        "\t" when none, else " name type line line ...\n" per local
//   globals used:  only when any: "\v", then entries as for locals
//   end of block:  "\n"
#pragma once

#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "symbols/tables.h"

namespace vintra {

/// Where a block is put together before it is written: kept by the run, so
/// its memory serves every block.
struct block_buffer {
  std::unique_ptr<char[]> text;
  std::size_t capacity = 0;
};

/// The blocks on their way to the record file. Outside a session each block
/// is written to the file at once. In a session with a thread, blocks are
/// gathered into pieces that a thread of their own appends to the file, so
/// the writes cost the scan nothing but a copy; the scan waits only when
/// kPieces pieces are still to be written.
class record_writer {
 public:
  record_writer() = default;
  ~record_writer() { end(); }
  record_writer(const record_writer&) = delete;
  record_writer& operator=(const record_writer&) = delete;

  /// Begins a session on file; threaded lets it start its thread (when
  /// the first piece is full). Where no thread can be started, the blocks
  /// are written at once.
  void begin(std::FILE* file, bool threaded);
  /// Appends a block to file, which is the session's file during one.
  void write(std::FILE* file, const char* text, std::size_t n);
  /// Ends the session: everything is in the file (or the file's error
  /// flag is set) and the thread has stopped.
  void end();

  static constexpr std::size_t kPiece = 256 << 10;
  static constexpr std::size_t kPieces = 4;

 private:
  void hand_over();  // the current piece to the thread
  void work();
  std::FILE* file_ = nullptr;  // during a session
  bool threaded_ = false;
  std::vector<char> piece_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<char>> full_;    // to be written, in order
  std::vector<std::vector<char>> spent_;  // written, memory to reuse
  std::size_t unwritten_ = 0;  // pieces handed over and not yet written
  bool stop_ = false;
  std::thread thread_;
};

/// The record file as the scan writes it: the file, the bytes written to it
/// so far, the buffer a block is put together in and the writer every block
/// goes through.
struct record_output {
  std::FILE* record_file = nullptr;
  long record_end = 0;
  block_buffer record_block;
  record_writer record_out;
};

/// Writes the block of cur_func, stores its position in record_pos and
/// empties the per-body lists and the parameter tree.
void write_function_record(symbol_tables& syms, record_output& out);

/// The white space of the "C" locale; the record file is always read in it.
inline bool is_record_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Reads one white-space separated name; false at end of file.
bool read_record_name(std::FILE* f, std::string& out);
/// Reads one optionally signed decimal number; false when none follows.
bool read_record_number(std::FILE* f, long& out);

/// The record file mapped into memory for reading, once it is complete;
/// unmapped with the object. The blocks are then read where they lie.
class record_map {
 public:
  record_map() = default;
  ~record_map();
  record_map(const record_map&) = delete;
  record_map& operator=(const record_map&) = delete;
  /// Maps the whole file, flushed first. When that fails, nothing is
  /// mapped, and the readers read the file itself.
  void map(std::FILE* file);
  /// The text from pos to pos + len, when all of it is mapped.
  bool covers(long pos, std::size_t len) const {
    return data_ != nullptr && pos >= 0 &&
           static_cast<std::size_t>(pos) <= size_ &&
           len <= size_ - static_cast<std::size_t>(pos);
  }
  const char* at(long pos) const { return data_ + pos; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

/// One block of the record file, read whole at once, then read forward as
/// getc and ungetc would read it, with the two readers above as members
/// (a name is given as a view of the block's text). The end of the block is
/// the end of the file for them. It reads from the map or with pread and
/// leaves the stream's position alone, so readers in several threads may
/// share one file.
class record_reader {
 public:
  /// len: the length of the block at pos; 0 reads on to the end of the
  /// file. A block of known length that map holds is read where it lies.
  record_reader(const record_map& map, std::FILE* file, long pos,
                std::uint32_t len);
  record_reader(const record_reader&) = delete;
  record_reader& operator=(const record_reader&) = delete;
  int get() { return p_ != end_ ? static_cast<unsigned char>(*p_++) : EOF; }
  /// Gives back the character that the last get() returned (not EOF).
  void unget() { --p_; }
  bool name(std::string_view& out) {
    int c;
    do c = get();
    while (c != EOF && is_record_space(c));
    if (c == EOF) {
      out = {};
      return false;
    }
    const char* start = p_ - 1;
    // Eight bytes at a time up to the first one that may be white space
    // (every such byte is below '!'); the bytes are then looked at one by
    // one, from there or for the last few.
    for (; end_ - p_ >= 8; p_ += 8) {
      const std::uint64_t low = bytes_below_bang(load8(p_));
      if (low != 0) {
        p_ += std::countr_zero(low) / 8;
        break;
      }
    }
    while (p_ != end_ && !is_record_space(static_cast<unsigned char>(*p_)))
      ++p_;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
  }
  bool number(long& out) {
    // The usual item, a blank and a few digits, without a loop.
    std::uint64_t digits;
    if (const int n = short_number(digits)) {
      p_ += 1 + n;
      out = digits_value(digits, n);
      return true;
    }
    int c;
    do c = get();
    while (c != EOF && is_record_space(c));
    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      c = get();
    }
    if (c == EOF || c < '0' || c > '9') {
      if (c != EOF) unget();
      return false;
    }
    long n = c - '0';
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') n = n * 10 + (*p_++ - '0');
    out = negative ? -n : n;
    return true;
  }
  /// The next item when it is a line number as a block holds it: a blank,
  /// then one to seven digits (without a leading zero) up to white space.
  /// Then digits gets the eight bytes from the first digit, their count is
  /// returned, and the item is read: its digits are what "%ld" writes for
  /// its value. Otherwise 0, and nothing is read.
  int line_number(std::uint64_t& digits) {
    const int n = short_number(digits);
    p_ += n == 0 ? 0 : 1 + n;
    return n;
  }

 private:
  static std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // The count of digits of the item at p_ when it is a blank and one to
  // seven digits (without a leading zero) followed by white space, with
  // the eight bytes from the first digit in digits; else 0.
  int short_number(std::uint64_t& digits) const {
    if (end_ - p_ < 9 || *p_ != ' ') return 0;
    const std::uint64_t w = load8(p_ + 1);
    // The high bit of each byte that is not a digit: ('0' ^ b) is below 10
    // for a digit, and adding 0x76 to the low seven bits of anything else
    // sets it, as does a high bit of its own.
    const std::uint64_t x = w ^ 0x3030303030303030u;
    const std::uint64_t other =
        (((x & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | x) &
        0x8080808080808080u;
    if (other == 0) return 0;  // eight digits or more
    const int n = std::countr_zero(other) / 8;
    if (n == 0 || (n > 1 && p_[1] == '0') ||
        !is_record_space(static_cast<unsigned char>(p_[1 + n])))
      return 0;
    digits = w;
    return n;
  }
  // The value of the n digits (1 to 7) at the start of digits.
  static long digits_value(std::uint64_t digits, int n) {
    // Moved to the end of an eight-digit field that starts with zeros,
    // then combined in pairs, fours and eights.
    const unsigned shift = 8u * static_cast<unsigned>(8 - n);
    std::uint64_t v =
        ((digits << shift) | (0x3030303030303030u >> (64 - shift))) -
        0x3030303030303030u;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<long>(v);
  }
  // The high bit of the first byte of w (in memory order) that is below
  // '!', when there is one; the bits above it mean nothing.
  static std::uint64_t bytes_below_bang(std::uint64_t w) {
    return (w - 0x2121212121212121u) & ~w & 0x8080808080808080u;
  }
  void read(std::FILE* file, long pos, std::uint32_t len);
  char small_[4096];
  std::unique_ptr<char[]> large_;
  const char* p_ = small_;
  const char* end_ = small_;
};

/// Calls each with the name of every entry of a block's calls part, in
/// order, and leaves the reader after the part's line end.
template <class Each>
void read_calls_part(record_reader& in, Each each) {
  std::string_view name;
  long module = 0;
  for (;;) {
    const int c = in.get();
    if (c == '\n' || c == EOF) break;
    if (!in.name(name)) break;
    in.number(module);
    each(name);
  }
}

}  // namespace vintra
