/*
 * Writes each finished function body as one text block appended to the record file, and reads
 * those blocks back later. block_writer builds a block in the shared block buffer from upper
 * bounds of each piece's length, and write_function_record stores the block's offset and length in
 * the func_rec. record_writer either writes each block at once or gathers blocks into pieces that
 * a worker thread writes in order. record_reader fetches a block from a record_map mapping of the
 * file when it covers the block, and otherwise by pread.
 */
#include "symbols/record_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/decimal.h"

namespace vintra {

namespace {

// " %ld" written at out; returns the end.
inline char* write_spaced_number(char* out, long n) {
  *out++ = ' ';
  return write_decimal(out, n);
}

// A 64-bit long needs at most 20 characters with its sign, so the space and the number fit in 22.
constexpr std::size_t kNumber = 22;  // " " and a long's digits and sign

// Builds one block in the run's block buffer, to be appended to the record
// file in one write; the file's size so far is the position of the next
// block. Room is made before each piece from an upper bound of its length,
// and the text is then written straight in.
struct block_writer {
  block_buffer& b;
  std::size_t size = 0;
  // Room for n more bytes; returns where they go.
  char* room(std::size_t n) {
    // Growth doubles the capacity, but to at least size + n and at least 4096: capacity 4096, size
    // 4000, n 200 gives 8192. Pointers from earlier room calls are no longer valid after growth.
    if (size + n > b.capacity) {
      std::size_t capacity = b.capacity * 2;
      if (capacity < size + n) capacity = size + n;
      if (capacity < 4096) capacity = 4096;
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      if (size != 0) std::memcpy(bigger.get(), b.text.get(), size);
      b.text = std::move(bigger);
      b.capacity = capacity;
    }
    return b.text.get() + size;
  }
  void end_at(const char* out) {
    size = static_cast<std::size_t>(out - b.text.get());
  }
  void put(char c) {
    *room(1) = c;
    ++size;
  }
  // " %s %ld"
  void name_and_number(std::string_view name, long n) {
    char* out = room(1 + name.size() + kNumber);
    *out++ = ' ';
    std::memcpy(out, name.data(), name.size());
    end_at(write_spaced_number(out + name.size(), n));
  }
};

// The entries of a tree in name order.
void write_var_tree(block_writer& w, var_tree& tree, bool with_lines) {
  const std::vector<std::uint32_t>& order = tree.order();
  // The bound allows, per entry, a space, the name, a spaced type number and a line feed, plus one
  // spaced number per line. One room call covers the whole tree, so out stays valid while writing.
  std::size_t bound = 0;
  for (std::uint32_t i : order)
    bound += tree.rec(i).name.size() + 1 + kNumber + 1;
  if (with_lines) bound += tree.line_count() * kNumber;
  char* out = w.room(bound);
  for (std::uint32_t i : order) {
    const var_tree::record& r = tree.rec(i);
    *out++ = ' ';
    std::memcpy(out, r.name.data(), r.name.size());
    out += r.name.size();
    out = write_spaced_number(out, r.type);
    if (with_lines) {
      tree.for_each_line(i, [&out](const line_ref& ref) {
        out = write_spaced_number(out, ref.line);
      });
      *out++ = '\n';
    }
  }
  w.end_at(out);
  tree.reset();
}

}  // namespace

void write_function_record(symbol_tables& syms, record_output& out) {
  func_rec* f = syms.cur_func;
  block_writer w{out.record_block};
  // The file's size so far is this block's offset, since every block is appended here and
  // record_end grows by its size.
  f->record_pos = out.record_end;
  for (const call_ref& c : f->calls) w.name_and_number(c.name, c.module);
  // The calls list and its name set are emptied together, so the next body starts with both empty.
  f->calls.clear();
  f->call_names.reset();
  w.put('\n');
  // A tab stands in for an empty section, so a block is always: the calls line, the parameters
  // line, the locals, the globals used (led by '\v', when there are any), then a final line feed.
  if (syms.params_root.empty()) {
    w.put('\t');
  } else {
    write_var_tree(w, syms.params_root, false);
    w.put('\n');
  }
  if (f->locals.empty())
    w.put('\t');
  else
    write_var_tree(w, f->locals, true);
  if (!f->globals_used.empty()) {
    w.put('\v');
    write_var_tree(w, f->globals_used, true);
  }
  w.put('\n');
  syms.body_emptied();
  // A block too long for 32 bits is stored with length 0, which record_reader takes as "from
  // record_pos to the file's end".
  f->record_len =
      w.size <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(w.size) : 0;
  out.record_out.write(out.record_file, out.record_block.text.get(), w.size);
  out.record_end += static_cast<long>(w.size);
}

void record_writer::begin(std::FILE* file, bool threaded) {
  end();
  file_ = file;
  threaded_ = threaded;
}

void record_writer::write(std::FILE* file, const char* text, std::size_t n) {
  // A full piece goes to the thread; where none can be started, the session
  // writes everything at once from here on.
  if (file_ != nullptr && threaded_ && !piece_.empty() &&
      piece_.size() + n > kPiece)
    hand_over();
  if (file_ == nullptr || !threaded_) {
    std::fwrite(text, 1, n, file);
    return;
  }
  if (piece_.capacity() == 0) piece_.reserve(kPiece);
  piece_.insert(piece_.end(), text, text + n);
}

void record_writer::hand_over() {
  // The thread starts at the first hand-over. If it cannot start, the piece is written here and
  // threaded_ is cleared, so later writes go straight to the file.
  if (!thread_.joinable()) {
    try {
      spent_.reserve(kPieces);
      thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
      std::fwrite(piece_.data(), 1, piece_.size(), file_);
      piece_.clear();
      threaded_ = false;
      return;
    }
  }
  std::unique_lock lock(mutex_);
  // Waiting while kPieces pieces are queued bounds the memory held by unwritten pieces.
  changed_.wait(lock, [this] { return unwritten_ < kPieces; });
  full_.push_back(std::move(piece_));
  ++unwritten_;
  piece_ = {};
  // Reusing a buffer the thread emptied keeps its capacity, so a new piece need not allocate.
  if (!spent_.empty()) {
    piece_ = std::move(spent_.back());
    spent_.pop_back();
  }
  lock.unlock();
  changed_.notify_all();
}

void record_writer::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !full_.empty(); });
    // The loop returns only when the queue is empty, so pieces queued before stop_ are still
    // written.
    if (full_.empty()) return;
    std::vector<char> piece = std::move(full_.front());
    full_.pop_front();
    // The lock is released during fwrite, so hand_over can queue further pieces meanwhile.
    lock.unlock();
    std::fwrite(piece.data(), 1, piece.size(), file_);
    piece.clear();
    lock.lock();
    spent_.push_back(std::move(piece));  // room was reserved
    --unwritten_;
    changed_.notify_all();
  }
}

void record_writer::end() {
  if (file_ == nullptr) return;
  if (thread_.joinable()) {
    // The last partial piece goes through the queue, so it is written after every earlier piece.
    if (!piece_.empty()) hand_over();
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // Clearing stop_ lets a later begin start a new thread.
    stop_ = false;
  } else if (!piece_.empty()) {
    std::fwrite(piece_.data(), 1, piece_.size(), file_);
  }
  piece_ = {};
  spent_ = {};
  file_ = nullptr;
}

namespace {
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
}  // namespace

bool read_record_name(std::FILE* f, std::string& out) {
  out.clear();
  int c;
  do c = getc_unlocked(f);
  while (c != EOF && is_record_space(c));
  while (c != EOF && !is_record_space(c)) {
    out.push_back(static_cast<char>(c));
    c = getc_unlocked(f);
  }
  // The delimiter is pushed back for the next read. The result is false only when spaces run to
  // EOF.
  if (c != EOF) std::ungetc(c, f);
  return !out.empty();
}

bool read_record_number(std::FILE* f, long& out) {
  int c;
  do c = getc_unlocked(f);
  while (c != EOF && is_record_space(c));
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = getc_unlocked(f);
  }
  // Without a digit, the result is false and nothing is stored in out.
  if (c == EOF || !is_digit(c)) {
    if (c != EOF) std::ungetc(c, f);
    return false;
  }
  long n = 0;
  while (c != EOF && is_digit(c)) {
    n = n * 10 + (c - '0');
    c = getc_unlocked(f);
  }
  if (c != EOF) std::ungetc(c, f);
  out = negative ? -n : n;
  return true;
}

record_map::~record_map() {
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
}

void record_map::map(std::FILE* file) {
  // Flushing first makes buffered writes part of what the mapping shows. A second call, a failed
  // flush or an empty file leaves the file unmapped.
  if (data_ != nullptr || std::fflush(file) != 0) return;
  struct stat st;
  const int fd = ::fileno(file);
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) return;
  const auto size = static_cast<std::size_t>(st.st_size);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return;
  data_ = static_cast<const char*>(p);
  size_ = size;
}

record_reader::record_reader(const record_map& map, std::FILE* file, long pos,
                             std::uint32_t len) {
  // A length of 0, or a block past the mapped size (written after map), is read from the file
  // instead.
  if (len != 0 && map.covers(pos, len)) {
    p_ = map.at(pos);
    end_ = p_ + len;
  } else {
    read(file, pos, len);
  }
}

void record_reader::read(std::FILE* file, long pos, std::uint32_t len) {
  std::fflush(file);  // what the stream still holds must be in the file
  const int fd = ::fileno(file);
  std::size_t want = len;
  // With length 0, the block runs from pos to the file's current end; it is empty when fstat fails
  // or pos is at or past the end.
  if (len == 0) {
    struct stat st;
    want = ::fstat(fd, &st) == 0 && st.st_size > pos
               ? static_cast<std::size_t>(st.st_size - pos)
               : 0;
  }
  char* text = small_;
  if (want > sizeof small_) {
    large_ = std::make_unique_for_overwrite<char[]>(want);
    text = large_.get();
  }
  // A read error, or a file shorter than the block, ends the block early.
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n =
        ::pread(fd, text + got, want - got, pos + static_cast<long>(got));
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  p_ = text;
  end_ = text + got;
}

}  // namespace vintra
