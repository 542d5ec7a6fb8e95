// The sizes of the records a channel has been handed, kept as runs of equal sizes, so that the
// end of its k-th record can be found again after a refusal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

class RecordSizes {
 public:
  // Notes one more record of `size` bytes, record end included. Runs once per record.
  void note(std::size_t size) {
    if (count_ != 0 && runs_[count_ - 1].size == size) {
      ++runs_[count_ - 1].records;
    } else {
      add_run(size);
    }
  }

  // False once more differently sized records came than the runs can hold: where records end
  // is then unknown.
  bool known() const { return known_; }
  std::int64_t records() const { return records_before_last_run() + (count_ == 0 ? 0 : runs_[count_ - 1].records); }

  // Where the first `records` records end, counted from the first; needs known().
  std::uint64_t end_of(std::int64_t records) const;
  // How many whole records lie within the first `bytes` bytes; needs known().
  std::int64_t whole_records_in(std::uint64_t bytes) const;

  void clear() { *this = RecordSizes(); }

 private:
  struct Run {
    std::size_t size;
    std::int64_t records;
  };
  static constexpr std::size_t longest = 16;

  void add_run(std::size_t size);
  std::int64_t records_before_last_run() const;

  Run runs_[longest] = {};
  std::size_t count_ = 0;
  bool known_ = true;
};

}  // namespace textio
