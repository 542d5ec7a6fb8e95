// The sizes of the records a channel has been handed, kept as runs of equal sizes.
#include "textio/channels/record_sizes.h"

namespace textio {

void RecordSizes::add_run(std::size_t size) {
  const std::size_t count = count_.load(std::memory_order_relaxed);
  // With all 16 runs in use, a record of another size is counted into the last run, whose size
  // does not fit it.
  if (count == longest) {
    // Stored before the release below, so a reader that acquires the raised count and then asks
    // known() gets false.
    known_.store(false);
    // The count stays right; only where records end is lost.
    std::atomic<std::int64_t>& records = runs_[count - 1].records;
    records.store(records.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return;
  }
  runs_[count].size.store(size, std::memory_order_relaxed);
  runs_[count].records.store(1, std::memory_order_relaxed);
  // Released last, so a reader that acquires this count finds the new run's size and first record
  // stored.
  count_.store(count + 1, std::memory_order_release);
}

std::int64_t RecordSizes::records() const {
  std::int64_t records = 0;
  const std::size_t count = count_.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i) records += runs_[i].records.load(std::memory_order_acquire);
  return records;
}

// With runs of 3 records of 10 bytes and 2 of 25, end_of(4) is 30 + 25 = 55; asking beyond the
// last record gives its end.
std::uint64_t RecordSizes::end_of(std::int64_t records) const {
  std::uint64_t bytes = 0;
  const std::size_t count = count_.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count && records > 0; ++i) {
    const std::int64_t in_run = runs_[i].records.load(std::memory_order_acquire);
    const std::int64_t taken = records < in_run ? records : in_run;
    bytes += static_cast<std::uint64_t>(taken) * runs_[i].size.load(std::memory_order_relaxed);
    records -= taken;
  }
  return bytes;
}

std::int64_t RecordSizes::whole_records_in(std::uint64_t bytes) const {
  std::int64_t records = 0;
  const std::size_t count = count_.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t in_run = runs_[i].records.load(std::memory_order_acquire);
    const std::uint64_t size = runs_[i].size.load(std::memory_order_relaxed);
    const std::uint64_t run_bytes = static_cast<std::uint64_t>(in_run) * size;
    // For 60 bytes in runs of 3 x 10 and 2 x 25, 30 remain here and 30 / 25 adds 1 to 3. Size 0
    // makes run_bytes 0, so it is never the divisor.
    if (bytes < run_bytes) return records + static_cast<std::int64_t>(bytes / size);
    bytes -= run_bytes;
    records += in_run;
  }
  return records;
}

}  // namespace textio
