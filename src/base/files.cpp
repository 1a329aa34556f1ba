#include "base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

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

bool is_regular_file(const std::string& path, std::uintmax_t* bytes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (bytes != nullptr) *bytes += static_cast<std::uintmax_t>(st.st_size);
  return true;
}

std::vector<std::string> match_file_spec(const std::string& spec,
                                         std::uintmax_t* bytes) {
  std::string dir, pattern;
  split_path(spec, dir, pattern);
  std::vector<std::string> found;
  if (pattern.empty()) return found;
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (is_regular_file(dir + pattern, bytes)) found.push_back(pattern);
    return found;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  const bool want_hidden = pattern[0] == '.';
  while (const dirent* e = ::readdir(d)) {
    const char* name = e->d_name;
    if ((name[0] == '.') != want_hidden) continue;
    if (!wildcard_match(pattern.c_str(), name)) continue;
    if (!is_regular_file(dir + name, bytes)) continue;
    found.emplace_back(name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

// The walk of match_file_tree. It works with directory descriptors and the
// names in them (openat, fstatat) rather than std::filesystem: the entry
// types that readdir gives spare a stat of every file that the pattern does
// not match, and the device and inode numbers that tell a directory reached
// twice are at hand, with no path resolved again from the top.
class tree_walk {
 public:
  tree_walk(const std::string& pattern, std::uintmax_t* bytes)
      : pattern_(pattern), want_hidden_(pattern[0] == '.'), bytes_(bytes) {}

  // Reads the directory at path (empty or ending in '/'; "" is the current
  // directory) and everything below it, then the directories that links
  // lead to and that were not read otherwise, round by round.
  void run(const std::string& top) {
    std::vector<std::string> links;
    enter_path(top);
    while (!links_.empty()) {
      links.swap(links_);
      links_.clear();
      std::sort(links.begin(), links.end());
      for (const std::string& link : links) enter_path(link);
    }
    std::sort(found_.paths.begin(), found_.paths.end());
    std::sort(found_.unreadable.begin(), found_.unreadable.end());
  }

  file_tree_matches& found() { return found_; }

 private:
  struct dir_id {
    dev_t dev;
    ino_t ino;
    bool operator<(const dir_id& o) const {
      return dev != o.dev ? dev < o.dev : ino < o.ino;
    }
  };

  // A directory is named in messages without its final '/'.
  static std::string dir_name(const std::string& path) {
    if (path.empty()) return ".";
    if (path.size() > 1 && path.back() == '/')
      return path.substr(0, path.size() - 1);
    return path;
  }

  void enter_path(const std::string& path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      found_.unreadable.push_back(dir_name(path));
      return;
    }
    enter(fd, path);
  }

  // Reads the open directory fd, whose path is prefix; takes fd over.
  void enter(int fd, const std::string& prefix) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !seen_.insert({st.st_dev, st.st_ino}).second) {
      ::close(fd);
      return;
    }
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
      ::close(fd);
      found_.unreadable.push_back(dir_name(prefix));
      return;
    }
    // The names are read first and taken in order, so that a directory
    // reached twice is always taken at the same path.
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (const dirent* e = ::readdir(d)) {
      const char* name = e->d_name;
      if (name[0] == '.' &&
          (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
        continue;
      entries.emplace_back(name, e->d_type);
    }
    std::sort(entries.begin(), entries.end());
    const int dir_fd = ::dirfd(d);
    for (const auto& [name, type] : entries) {
      const bool hidden = name[0] == '.';
      const bool wanted = hidden == want_hidden_ &&
                          wildcard_match(pattern_.c_str(), name.c_str());
      if (type == DT_DIR) {
        if (!hidden) enter_below(dir_fd, name, prefix);
        continue;
      }
      if (type == DT_REG && !wanted) continue;
      if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
      // A link is looked at through; a file system that does not give the
      // types is asked for them.
      bool link = type == DT_LNK;
      if (type == DT_UNKNOWN) {
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
          continue;
        link = S_ISLNK(st.st_mode);
      }
      if ((type != DT_UNKNOWN || link) &&
          ::fstatat(dir_fd, name.c_str(), &st, 0) != 0) {
        // A dangling link is passed over; a file that cannot be looked at
        // is left to the scan, which reports that it cannot open it.
        if (type == DT_REG) found_.paths.push_back(prefix + name);
        continue;
      }
      if (S_ISREG(st.st_mode) && wanted) {
        found_.paths.push_back(prefix + name);
        if (bytes_ != nullptr)
          *bytes_ += static_cast<std::uintmax_t>(st.st_size);
      } else if (S_ISDIR(st.st_mode) && !hidden) {
        if (link) {
          links_.push_back(prefix + name + "/");
        } else {
          enter_below(dir_fd, name, prefix);
        }
      }
    }
    ::closedir(d);
  }

  void enter_below(int dir_fd, const std::string& name,
                   const std::string& prefix) {
    const std::string path = prefix + name + "/";
    const int fd = ::openat(dir_fd, name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      found_.unreadable.push_back(dir_name(path));
      return;
    }
    enter(fd, path);
  }

  const std::string& pattern_;
  const bool want_hidden_;
  std::uintmax_t* bytes_;
  std::set<dir_id> seen_;
  std::vector<std::string> links_;  // links to directories, for the next round
  file_tree_matches found_;
};

}  // namespace

file_tree_matches match_file_tree(const std::string& spec,
                                  std::uintmax_t* bytes) {
  std::string dir, pattern;
  struct stat st;
  if (!spec.empty() && ::stat(spec.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    dir = spec.back() == '/' ? spec : spec + "/";
    pattern = "*.c";
  } else {
    split_path(spec, dir, pattern);
  }
  if (pattern.empty()) return {};
  // A directory part that names no directory matches nothing; one that
  // cannot be read is reported.
  if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    return {};
  tree_walk walk(pattern, bytes);
  walk.run(dir);
  return std::move(walk.found());
}

std::vector<std::string> read_path_list(std::FILE* in) {
  std::vector<std::string> paths;
  std::string line;
  const auto take = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos)
      paths.push_back(line);
    line.clear();
  };
  int c;
  while ((c = std::getc(in)) != EOF) {
    if (c == '\n') {
      take();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  take();
  return paths;
}

namespace {

// Whether dir (empty or ending in '/') holds a regular file named
// res_word.txt; if so its path is stored in found.
bool holds_word_file(const std::string& dir, std::string& found) {
  const std::string path = dir + "res_word.txt";
  if (!is_regular_file(path)) return false;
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
