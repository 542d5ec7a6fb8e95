// The sizes of the records a channel has been handed, kept as runs of equal sizes.
#include "textio/channels/record_sizes.h"

namespace textio {

void RecordSizes::add_run(std::size_t size) {
  if (count_ == longest) {
    known_ = false;
    ++runs_[count_ - 1].records;  // the count stays right; only where records end is lost
    return;
  }
  runs_[count_++] = Run{size, 1};
}

std::int64_t RecordSizes::records_before_last_run() const {
  std::int64_t records = 0;
  for (std::size_t i = 0; i + 1 < count_; ++i) records += runs_[i].records;
  return records;
}

std::uint64_t RecordSizes::end_of(std::int64_t records) const {
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < count_ && records > 0; ++i) {
    const std::int64_t taken = records < runs_[i].records ? records : runs_[i].records;
    bytes += static_cast<std::uint64_t>(taken) * runs_[i].size;
    records -= taken;
  }
  return bytes;
}

std::int64_t RecordSizes::whole_records_in(std::uint64_t bytes) const {
  std::int64_t records = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    const std::uint64_t run_bytes = static_cast<std::uint64_t>(runs_[i].records) * runs_[i].size;
    if (bytes < run_bytes) return records + static_cast<std::int64_t>(bytes / runs_[i].size);
    bytes -= run_bytes;
    records += runs_[i].records;
  }
  return records;
}

}  // namespace textio
