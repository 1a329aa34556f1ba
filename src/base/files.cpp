#include "base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>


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

}  // namespace vintra
