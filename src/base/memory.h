// Memory: the heap made ready for a large run and trimmed after it, and
// arrays that read as zero without being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace vintra {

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
      : data_(static_cast<T*>(allocate_zeroed(bytes_for(n), alignof(T)))),
        size_(n) {}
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
