// Measuring the heap memory the code under test holds at most, through the sanitizer's hooks.
#pragma once

#include <cstdint>

namespace fuzz {

// Counts the bytes allocated minus the bytes freed on the calling thread from the moment it is
// made, and the highest count reached. Meters do not nest.
class AllocationMeter {
 public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  std::int64_t peak_bytes() const;
};

// Leaves out the harness's own bookkeeping while it lives: what is allocated and freed meanwhile
// is not counted.
class MeterPause {
 public:
  MeterPause();
  ~MeterPause();
  MeterPause(const MeterPause&) = delete;
  MeterPause& operator=(const MeterPause&) = delete;

 private:
  bool was_counting_;
};

}  // namespace fuzz
