#include "driver/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vintra {

std::FILE* open_regular_file(const std::string& path) {
  // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; the file
  // type is then checked on the open descriptor itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "r");
  if (f == nullptr) ::close(fd);
  return f;
}

void split_path(const std::string& path, std::string& dir, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = path;
  } else {
    dir = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

bool wildcard_match(const char* pattern, const char* name) {
  // Iterative matcher with one backtrack point for the latest '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

namespace {

// Whether the path names a regular file; its size is added to bytes.
bool is_regular(const std::string& path, std::uintmax_t* bytes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (bytes != nullptr) *bytes += static_cast<std::uintmax_t>(st.st_size);
  return true;
}

}  // namespace

std::vector<std::string> match_file_spec(const std::string& spec,
                                         std::uintmax_t* bytes) {
  std::string dir, pattern;
  split_path(spec, dir, pattern);
  std::vector<std::string> found;
  if (pattern.empty()) return found;
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (is_regular(dir + pattern, bytes)) found.push_back(pattern);
    return found;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  const bool want_hidden = pattern[0] == '.';
  while (const dirent* e = ::readdir(d)) {
    const char* name = e->d_name;
    if ((name[0] == '.') != want_hidden) continue;
    if (!wildcard_match(pattern.c_str(), name)) continue;
    if (!is_regular(dir + name, bytes)) continue;
    found.emplace_back(name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

// Whether dir (empty or ending in '/') holds a regular file named
// res_word.txt; if so its path is stored in found.
bool holds_word_file(const std::string& dir, std::string& found) {
  const std::string path = dir + "res_word.txt";
  if (!is_regular(path, nullptr)) return false;
  found = path;
  return true;
}

#if defined(VINTRA_DATA_DIR) && defined(VINTRA_DATA_DIR_FROM_BIN)
// Takes "." and ".." out of a path spelled from a directory and a relative
// path ("/usr/bin/../share/vintra/" gives "/usr/share/vintra/"), so that
// messages name the file plainly. Symbolic links do not come into it: the
// executable's path has none left.
std::string tidy_dir(const std::string& dir) {
  std::string tidy = std::filesystem::path(dir).lexically_normal().string();
  if (!tidy.empty() && tidy.back() != '/') tidy += '/';
  return tidy;
}
#endif

}  // namespace

word_file_places program_word_file_places(const char* argv0) {
  word_file_places places;
  places.start_path = argv0 != nullptr ? argv0 : "";
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) places.exe_path.assign(buf, static_cast<std::size_t>(n));
#if defined(VINTRA_DATA_DIR) && defined(VINTRA_DATA_DIR_FROM_BIN)
  if (!places.exe_path.empty()) {
    std::string exe_dir, name;
    split_path(places.exe_path, exe_dir, name);
    places.data_dirs.push_back(
        tidy_dir(exe_dir + VINTRA_DATA_DIR_FROM_BIN "/"));
  }
  const std::string installed = tidy_dir(VINTRA_DATA_DIR "/");
  if (places.data_dirs.empty() || places.data_dirs[0] != installed)
    places.data_dirs.push_back(installed);
#endif
  return places;
}

std::string find_word_file(const word_file_places& places) {
  std::string dir, name, found;
  split_path(places.start_path, dir, name);
  if (!dir.empty() && holds_word_file(dir, found)) return found;
  if (!places.exe_path.empty()) {
    split_path(places.exe_path, dir, name);
    if (!dir.empty() && holds_word_file(dir, found)) return found;
  }
  for (const std::string& data_dir : places.data_dirs)
    if (holds_word_file(data_dir, found)) return found;
  return "";
}

void prepare_heap(std::uintmax_t bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  // Below this much text a run's tables are small: nothing to gain.
  constexpr std::uintmax_t kSmallest = std::uintmax_t{4} << 20;
  // The heap is grown up front by about what a run over the text uses (its
  // tables of names level off while its line references keep growing: on
  // the kernel corpus 32 MB for 26 MB of text, 115 MB for 16 times that),
  // up to this much.
  constexpr std::uintmax_t kMost = std::uintmax_t{1} << 30;
  // Blocks below this size come from the heap, not from a mapping of their
  // own; it is glibc's own upper limit for the setting.
  constexpr int kMapFrom = 32 << 20;
  constexpr std::size_t kPart = 16 << 20;  // the heap grows in these steps
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (bytes < kSmallest) return;
  std::uintmax_t want =
      std::min({bytes + bytes / 2, (std::uintmax_t{64} << 20) + bytes / 4, kMost});
  // Under a limit on the process's memory, the heap grown ahead takes no
  // more than a quarter of it.
  for (const int resource : {RLIMIT_DATA, RLIMIT_AS}) {
    struct rlimit limit;
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      want = std::min<std::uintmax_t>(want, limit.rlim_cur / 4);
  }
  if (::mallopt(M_MMAP_THRESHOLD, kMapFrom) == 0 ||
      ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMost)) == 0)
    return;
  std::vector<void*> parts;
  parts.reserve(want / kPart + 1);
  const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  for (std::size_t got = 0; got < want; got += kPart) {
    void* const p = std::malloc(kPart);
    if (p == nullptr) break;
    parts.push_back(p);
  }
  // Freed, the parts stay in the heap as its free top, for the run to use.
  for (void* p : parts) std::free(p);
  const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  // Only whole huge pages can be backed by one; when the heap could not
  // grow by sbrk (glibc then maps its memory elsewhere), nothing is asked.
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  if (after > from) ::madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
#else
  (void)bytes;
#endif
}

namespace {
// Below this a block comes from the heap (and is cleared there); from here
// on it is a mapping of its own, aligned to huge pages, as its pages are
// then fresh.
constexpr std::size_t kMapZeroedFrom = std::size_t{4} << 20;
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;
std::size_t mapped_length(std::size_t bytes) {
  return (bytes + kHugePageSize - 1) & ~(kHugePageSize - 1);
}
}  // namespace

void* allocate_zeroed(std::size_t bytes, std::size_t alignment) {
  if (bytes < kMapZeroedFrom) {
    void* p = nullptr;
    if (::posix_memalign(&p, std::max(alignment, sizeof(void*)), bytes == 0 ? 1 : bytes) != 0)
      throw std::bad_alloc();
    std::memset(p, 0, bytes);
    return p;
  }
  // Whole huge pages, mapped with one to spare so that the block can start
  // on a huge-page boundary; what lies before and after it is unmapped.
  if (bytes > SIZE_MAX - 2 * kHugePageSize) throw std::bad_alloc();
  bytes = mapped_length(bytes);
  const std::size_t mapped = bytes + kHugePageSize;
  void* const p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
  const std::size_t head = aligned - start;
  if (head != 0) ::munmap(p, head);
  if (kHugePageSize - head != 0)
    ::munmap(reinterpret_cast<void*>(aligned + bytes), kHugePageSize - head);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void free_zeroed(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kMapZeroedFrom)
    std::free(p);
  else
    ::munmap(p, mapped_length(bytes));
}

void trim_heap() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

std::string format_date_line(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                      "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                        "May", "Jun", "Jul", "Aug",
                                        "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %4d\n",
                kDays[(t.tm_wday % 7 + 7) % 7], kMonths[(t.tm_mon % 12 + 12) % 12],
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  return buf;
}

}  // namespace vintra
