#include "base/memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vintra {

void prepare_heap(std::uintmax_t bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  // Below this much text a run's tables are small: nothing to gain.
  constexpr std::uintmax_t kSmallest = std::uintmax_t{4} << 20;
  // The heap is grown up front by about what a run over the text uses (its
  // tables of names level off while its line references keep growing), up
  // to this much.
  constexpr std::uintmax_t kMost = std::uintmax_t{1} << 30;
  // Blocks below this size come from the heap, not from a mapping of their
  // own; it is glibc's own upper limit for the setting.
  constexpr int kMapFrom = 32 << 20;
  constexpr std::size_t kPart = 16 << 20;  // the heap grows in these steps
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (bytes < kSmallest) return;
  std::uintmax_t want = std::min(
      {bytes + bytes / 2, (std::uintmax_t{64} << 20) + bytes / 4, kMost});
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
  if (after > from)
    ::madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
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
    if (::posix_memalign(&p, std::max(alignment, sizeof(void*)),
                         bytes == 0 ? 1 : bytes) != 0)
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
  const std::uintptr_t aligned =
      (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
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

}  // namespace vintra
