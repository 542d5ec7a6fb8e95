// The sizes of the records a channel has been handed, kept as runs of equal sizes, so that the
// end of its k-th record can be found again after a refusal, also by a handler.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

// Only the main thread notes records; a handler on any thread may read them at any moment. The
// runs are lock-free atomics, and a run's size is stored before the count of runs that shows
// it, so a reader sees every record noted before, and perhaps the one being noted.
class RecordSizes {
 public:
  // Notes one more record of `size` bytes, record end included. Runs once per record.
  void note(std::size_t size) {
    const std::size_t count = count_.load(std::memory_order_relaxed);
    if (count != 0 && runs_[count - 1].size.load(std::memory_order_relaxed) == size) {
      std::atomic<std::int64_t>& records = runs_[count - 1].records;
      records.store(records.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    } else {
      add_run(size);
    }
  }

  // False once more differently sized records came than the runs can hold: where records end
  // is then unknown. Signal-safe.
  bool known() const { return known_.load(); }
  // Every record noted. Signal-safe.
  std::int64_t records() const;

  // Where the first `records` records end, counted from the first; needs known(). Signal-safe.
  std::uint64_t end_of(std::int64_t records) const;
  // How many whole records lie within the first `bytes` bytes; needs known(). Signal-safe.
  std::int64_t whole_records_in(std::uint64_t bytes) const;

 private:
  struct Run {
    std::atomic<std::size_t> size{0};
    std::atomic<std::int64_t> records{0};
  };
  static constexpr std::size_t longest = 16;

  void add_run(std::size_t size);

  Run runs_[longest];
  std::atomic<std::size_t> count_{0};
  std::atomic<bool> known_{true};
};

static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free,
              "a handler may read the record sizes");

// Where the whole records among the first `size` of `bytes`, which begin at file offset
// `offset`, end: behind their last '\n'; `otherwise` when they hold none. Signal-safe.
inline std::uint64_t last_record_end_in(const char* bytes, std::size_t size, std::uint64_t offset,
                                        std::uint64_t otherwise) {
  const std::size_t last_end = std::string_view(bytes, size).rfind('\n');
  return last_end == std::string_view::npos ? otherwise : offset + last_end + 1;
}

}  // namespace textio
