// Memory on Win32: the large tables of a run, and no advice to give about them.
#include <new>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/windows/system_calls.h"

namespace platform {

void* allocate_large(std::size_t bytes) { return detail::system_calls.allocate(bytes); }

void free_large(void* memory) { ::operator delete[](memory); }

// Large pages on Windows must be asked for when the memory is reserved (VirtualAlloc with
// MEM_LARGE_PAGES, which also needs the lock-pages privilege); memory already had from the heap
// cannot be moved onto them, so the advice changes nothing here.
void advise_large_pages(void* address, std::size_t size) {
  (void)address;
  (void)size;
}

}  // namespace platform
