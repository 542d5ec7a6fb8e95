// Memory on POSIX: the large tables of a run, and transparent huge pages for them.
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <new>

#include "platform/platform.h"
#include "platform/posix/system_calls.h"
#include "platform/test_hooks.h"

namespace platform {

void* allocate_large(std::size_t bytes) { return detail::system_calls.allocate(bytes); }

void free_large(void* memory) { ::operator delete[](memory); }

void advise_large_pages(void* address, std::size_t size) {
#ifdef MADV_HUGEPAGE
  // The advice takes whole small pages; the system backs the large pages that fit inside.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(address) + page - 1) / page * page;
  const auto last = (reinterpret_cast<std::uintptr_t>(address) + size) / page * page;
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)address;
  (void)size;
#endif
}

}  // namespace platform
