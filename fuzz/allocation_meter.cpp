// Measuring the heap memory the code under test holds at most, through the sanitizer's hooks.
#include "allocation_meter.h"

#include <sanitizer/allocator_interface.h>

#include <cstddef>

#include "fuzz_check.h"

namespace fuzz {
namespace {

// The hooks run inside the allocator: they touch only these plain thread-local counters.
thread_local bool counting = false;
thread_local std::int64_t live_bytes = 0;
thread_local std::int64_t highest_bytes = 0;

void on_allocation(const volatile void*, std::size_t size) {
  if (!counting) return;
  live_bytes += static_cast<std::int64_t>(size);
  if (live_bytes > highest_bytes) highest_bytes = live_bytes;
}

void on_release(const volatile void* pointer) {
  if (!counting || pointer == nullptr) return;
  live_bytes -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
}

void install_hooks_once() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_allocation, on_release) != 0;
  require(installed, "the sanitizer refused the allocation hooks");
}

}  // namespace

AllocationMeter::AllocationMeter() {
  install_hooks_once();
  require(!counting, "allocation meters do not nest");
  live_bytes = 0;
  highest_bytes = 0;
  counting = true;
}

AllocationMeter::~AllocationMeter() { counting = false; }

std::int64_t AllocationMeter::peak_bytes() const { return highest_bytes; }

MeterPause::MeterPause() : was_counting_(counting) { counting = false; }

MeterPause::~MeterPause() { counting = was_counting_; }

}  // namespace fuzz
