#include "scanner/file_prefetch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/files.h"
#include "base/memory.h"

namespace vintra {

namespace {

// How many files, and how much memory for them, the helper keeps ready
// ahead of the scan (at least one file, whatever its size). Once it has
// that much, it sleeps until the scan has taken half of it: it then reads
// several files in a row, and the scan wakes it only every few files.
// Half of it must outlast what the helper may need for the next file: a
// large one, or one whose headers are read first, takes it some
// milliseconds, while the scan takes a few small files in one.
constexpr std::size_t kFilesAhead = 64;
constexpr std::size_t kBytesAhead = 4 << 20;
// How much memory the headers read ahead may hold.
constexpr std::size_t kHeaderBytes = 4 << 20;
// How many scanned files are kept for their memory, when they held less
// than kKeptBytes.
constexpr std::size_t kFilesKept = 2;
constexpr std::size_t kKeptBytes = 1 << 20;

// Reads an open file from its start to its end (or to a read error, which
// ends a file for the line reader too) into text, which holds cap bytes and
// grows as needed. At least one byte stays free after the text: the buffer
// grows before a read whenever it is full.
std::size_t read_whole(int fd, std::unique_ptr<char[]>& text,
                       std::size_t& cap) {
  std::size_t size = 0;
  for (;;) {
    if (size == cap) {
      const std::size_t bigger_cap = cap < 4096 ? 4096 : cap * 2;
      auto bigger = std::make_unique_for_overwrite<char[]>(bigger_cap);
      if (size > 0) std::memcpy(bigger.get(), text.get(), size);
      text = std::move(bigger);
      cap = bigger_cap;
    }
    const ssize_t n = ::read(fd, text.get() + size, cap - size);
    if (n > 0) {
      size += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return size;
    }
  }
}

}  // namespace

void open_source_file(const std::string& path, bool read_whole_file,
                      source_file& f) {
  std::unique_ptr<char[]> text;
  std::size_t cap = 0;
  if (f.reader != nullptr) text = f.reader->take_buffer(cap);
  f.reader.reset();
  f.size = 0;
  f.lexed.lines.clear();
  f.lexed.out.clear();
  f.lexed.includes.clear();
  f.file.reset(open_regular_file(path));
  if (f.file == nullptr || !read_whole_file) return;
  struct stat st;
  const int fd = ::fileno(f.file.get());
  if (::fstat(fd, &st) != 0 || st.st_size > file_prefetch::kWholeFileLimit)
    return;
  // One byte more than the size, so that the end of the file is seen
  // without a second pass through the buffer.
  const auto wanted = static_cast<std::size_t>(st.st_size) + 1;
  if (cap < wanted) {
    text = std::make_unique_for_overwrite<char[]>(wanted);
    cap = wanted;
  }
  const std::size_t size = read_whole(fd, text, cap);
  if (size > static_cast<std::size_t>(file_prefetch::kWholeFileLimit)) {
    // The file grew past the limit while it was read: read it as it comes.
    ::lseek(fd, 0, SEEK_SET);
    return;
  }
  f.file.reset();
  lex_text(text.get(), size,
           f.lexed);  // read_whole leaves a byte free after the text
  f.reader = std::make_unique<line_reader>(std::move(text), size);
  f.size =
      cap + f.lexed.out.bytes() + f.lexed.lines.capacity() * sizeof(lexed_line);
}

file_prefetch::file_prefetch(std::vector<source_path> paths,
                             header_search headers, int threads)
    : paths_(std::move(paths)), search_(std::move(headers)) {
  if (threads < 2 || paths_.empty()) return;
  try {
    helper_ = std::thread([this] { work(); });
  } catch (const std::system_error&) {
    // No second thread: every file is opened when it is asked for.
  }
}

file_prefetch::~file_prefetch() {
  if (!helper_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

bool file_prefetch::has_room() const {
  return ready_.size() < kFilesAhead && ready_bytes_ < kBytesAhead;
}

bool file_prefetch::half_empty() const {
  return ready_.size() <= kFilesAhead / 2 && ready_bytes_ <= kBytesAhead / 2;
}

// Reads and lexes the headers that the file's include lines name, the
// first time each name is met, with the headers they include in turn.
// The scan takes them from here instead of opening them. A header that
// cannot be opened, or is too large to be read whole, is left to the scan.
void file_prefetch::read_headers(const lexed_file& file, const std::string& dir,
                                 int depth) {
  constexpr int kDepth = 64;
  if (depth >= kDepth) return;
  for (const lexed_include& include : file.includes) {
    if (!((include.closing == '"' && search_.quote) ||
          (include.closing == '>' && search_.angle)))
      continue;
    if (!header_names_.insert(include.name).second) continue;
    for (std::size_t i = 0; i < search_.paths.size(); ++i) {
      std::string path = (i == 0 ? dir : search_.paths[i]) + include.name;
      source_file header;
      open_source_file(path, true, header);
      if (!header.opened()) continue;
      if (header.reader == nullptr) break;
      read_headers(header.lexed, dir, depth + 1);
      std::lock_guard<std::mutex> lock(mutex_);
      if (header_bytes_ + header.size <= kHeaderBytes) {
        header_bytes_ += header.size;
        headers_.emplace(std::move(path), std::move(header));
      }
      break;
    }
  }
}

bool file_prefetch::take_header(const std::string& path, source_file& header) {
  if (!helper_.joinable()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = headers_.find(path);
  if (found == headers_.end()) return false;
  header = std::move(found->second);
  header_bytes_ -= header.size;
  headers_.erase(found);
  return true;
}

void file_prefetch::work() {
  for (const source_path& source : paths_) {
    source_file f;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!has_room()) {
        helper_waits_ = true;
        changed_.wait(lock, [this] { return stop_ || half_empty(); });
        helper_waits_ = false;
      }
      if (stop_) return;
      if (!spent_.empty()) {
        f = std::move(spent_.back());
        spent_.pop_back();
      }
    }
    // The scan makes the file a module of that name: an include line
    // naming it is then never followed.
    header_names_.insert(source.name);
    bool failed = false;
    try {
      open_source_file(source.path, true, f);
    } catch (...) {
      failed = true;  // out of memory, say: the scan opens the rest itself
    }
    if (!failed && f.reader != nullptr && !headers_failed_) {
      try {
        read_headers(f.lexed, source.dir, 0);
      } catch (...) {
        headers_failed_ = true;  // the scan opens the headers itself
      }
    }
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (failed) {
        gave_up_ = true;
      } else {
        // A file left open to be read as it is scanned fills the queue:
        // the helper holds at most one open.
        if (f.file != nullptr) f.size = kBytesAhead;
        ready_bytes_ += f.size;
        ready_.push_back(std::move(f));
      }
      wake = scan_waits_;
    }
    if (wake) changed_.notify_all();
    if (failed) return;
  }
}

source_file file_prefetch::next() {
  const std::string& path = paths_[taken_++].path;
  if (helper_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ready_.empty() && !gave_up_) {
      scan_waits_ = true;
      changed_.wait(lock, [this] { return !ready_.empty() || gave_up_; });
      scan_waits_ = false;
    }
    if (!ready_.empty()) {
      source_file f = std::move(ready_.front());
      ready_.pop_front();
      ready_bytes_ -= f.size;
      const bool wake = helper_waits_ && half_empty();
      lock.unlock();
      if (wake) changed_.notify_all();
      // What the helper could not open is tried again now, when the scan
      // would have opened it (out of file descriptors then, say).
      if (!f.opened()) open_source_file(path, false, f);
      return f;
    }
  }
  source_file f;
  open_source_file(path, false, f);
  return f;
}

void file_prefetch::give_back(source_file&& spent) {
  if (!helper_.joinable() || spent.reader == nullptr) return;
  spent.file.reset();
  std::lock_guard<std::mutex> lock(mutex_);
  if (spent_.size() < kFilesKept && spent.size <= kKeptBytes)
    spent_.push_back(std::move(spent));
}

}  // namespace vintra
