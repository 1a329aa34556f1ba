// The few services of the operating system that the run needs: opening
// regular files only, matching a file specification with wildcards, the
// program's directory, the date line of the page headers, and the heap made
// ready for a large run and trimmed after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vintra {

/// Opens a path for reading when it names a regular file (symlinks
/// followed); nullptr otherwise. Never blocks on a FIFO or a device.
std::FILE* open_regular_file(const std::string& path);

/// Splits a path into its directory part (with the final '/') and the rest.
void split_path(const std::string& path, std::string& dir, std::string& name);

/// The names of the regular files matching a file specification: '*' and
/// '?' are wildcards in the last path component only; names beginning with
/// '.' match only a pattern beginning with '.'. Sorted by byte order.
/// When bytes is given, the sizes of the matches are added to it.
std::vector<std::string> match_file_spec(const std::string& spec,
                                         std::uintmax_t* bytes = nullptr);

/// Matches a name against a pattern of '*' and '?' wildcards.
bool wildcard_match(const char* pattern, const char* name);

/// Where the word file res_word.txt is looked for, in this order: the
/// directory of the path the program was started by (when that path has a
/// directory part), the directory of the executable itself, then each of
/// the installed data directories. The current directory is not searched
/// unless it is one of these.
struct word_file_places {
  std::string start_path;              // argv[0]
  std::string exe_path;                // symlinks resolved; "" when unknown
  std::vector<std::string> data_dirs;  // each ending in '/'
};

/// The places of this program: its argv[0], /proc/self/exe, and the data
/// directory it was built to be installed with, both as found from the
/// executable's directory (so that an installation moved to another prefix,
/// or unpacked from a package, finds its own) and as the absolute path.
word_file_places program_word_file_places(const char* argv0);

/// The path of the first res_word.txt (a regular file, symlinks followed)
/// along the places, or "" when none holds one.
std::string find_word_file(const word_file_places& places);

/// "Sat Dec 12 18:17:17 2026\n": English names whatever the locale.
std::string format_date_line(const std::tm& t);

/// Readies the main thread's heap for a run over this many bytes of source
/// text. With glibc on Linux, for a run of some megabytes: blocks
/// up to 32 MB come from the heap too, freed memory stays there until it is
/// trimmed, and the heap is grown at once by about what such a run uses,
/// asking the kernel to back that part with huge pages. The scan's tables
/// are then filled through far fewer page faults, and looked up through far
/// fewer TLB entries. Otherwise it does nothing. Call it from the main
/// thread, before the run's large tables are made (other threads allocate
/// from heaps of their own).
void prepare_heap(std::uintmax_t bytes);

/// Gives the heap's free memory back to the system (with glibc; elsewhere
/// it does nothing).
void trim_heap();

/// Memory of this many bytes, aligned to alignment (a power of two, at
/// most a page), that reads as zero until written; throws std::bad_alloc
/// when there is none. Large blocks are fresh pages of their own (in huge
/// pages where the kernel can), so that nothing has to write the zeros: a
/// page costs only when it is first touched.
void* allocate_zeroed(std::size_t bytes, std::size_t alignment);
/// Gives back a block of allocate_zeroed, of the same size.
void free_zeroed(void* p, std::size_t bytes) noexcept;

/// A fixed number of objects of a trivial type, all bytes zero at first.
template <typename T>
class zeroed_array {
  static_assert(std::is_trivially_default_constructible_v<T> &&
                std::is_trivially_destructible_v<T>);

 public:
  zeroed_array() = default;
  explicit zeroed_array(std::size_t n)
      : data_(static_cast<T*>(allocate_zeroed(bytes_for(n), alignof(T)))), size_(n) {}
  ~zeroed_array() { free_zeroed(data_, size_ * sizeof(T)); }
  zeroed_array(zeroed_array&& other) noexcept { swap(other); }
  zeroed_array& operator=(zeroed_array&& other) noexcept {
    zeroed_array(std::move(other)).swap(*this);
    return *this;
  }
  void swap(zeroed_array& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  static std::size_t bytes_for(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return n * sizeof(T);
  }
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vintra
