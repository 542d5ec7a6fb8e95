// Reading blocks on several threads while their results are taken in the blocks' order.
#include "injplot/reading/ordered_blocks.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace injplot {
namespace {

// Passes blocks through a ring of slots, each going from free to filled, working, summed and back
// to free. One thread reads into the slots in turn, the workers sum up filled slots in whatever
// order they get to them, and the calling thread takes the summaries in reading order. Block n
// lies in slot n modulo the number of slots, so reader and taker agree on the place without a
// queue. A slow taker holds the reader back, since a slot is refilled only once it is free.
struct Slot {
  enum class State { free, filled, working, summed } state = State::free;
  TextBlock block;
  BlockSummary summary;
};

// The slots and the threads that read and work on them. The reader owns a free slot, a worker
// the slot it works on, the calling thread a summed one; the mutex guards only the states.
class Workshop {
 public:
  Workshop(std::size_t threads, const std::function<bool(TextBlock&)>& read,
           const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work)
      : read_(read), work_(work), slots_(2 * threads + 2) {
    // The threads start in the body, when the mutex, conditions and flags declared after workers_
    // already exist.
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this, i] { work_on_slots(i); });
    workers_.emplace_back([this] { read_into_slots(); });
  }
  // Also ends a normal run, as idle workers wait until stopping_ is set. A call of read_ or work_
  // under way is finished first; filled slots not yet begun are dropped.
  ~Workshop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_waiting_.notify_all();
    slot_freed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  // Takes the summed blocks in order until the last one read; passes on what reading threw.
  void take_all(const std::function<void(BlockSummary&)>& take) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t next_take = 0;; ++next_take) {
      Slot& oldest = slots_[next_take % slots_.size()];
      // Waits for this very block, even if later ones are summed already. With 3 blocks read in
      // all, the wait for next_take = 3 ends only through reading_done_.
      summed_.wait(lock, [&] {
        return (next_take < read_count_ && oldest.state == Slot::State::summed) ||
               (reading_done_ && next_take == read_count_);
      });
      if (next_take == read_count_) {
        if (read_failure_) std::rethrow_exception(read_failure_);
        return;
      }
      // Unlocked, so that reading and work go on during take; the summed state keeps other threads
      // off the slot.
      lock.unlock();
      take(oldest.summary);
      lock.lock();
      oldest.state = Slot::State::free;
      slot_freed_.notify_one();
    }
  }

 private:
  void read_into_slots() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t next_read = 0;; ++next_read) {
      Slot& newest = slots_[next_read % slots_.size()];
      slot_freed_.wait(lock, [&] { return stopping_ || newest.state == Slot::State::free; });
      if (stopping_) break;
      lock.unlock();
      bool more = false;
      std::exception_ptr failure;
      try {
        more = read_(newest.block);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      // The slot stays free and uncounted, so whatever a failed or last read left in it is never
      // worked on.
      if (!more || failure) {
        read_failure_ = failure;
        break;
      }
      newest.state = Slot::State::filled;
      ++read_count_;
      work_waiting_.notify_one();
    }
    reading_done_ = true;
    summed_.notify_all();
  }

  void work_on_slots(std::size_t thread) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Slot* chosen = nullptr;
      for (Slot& slot : slots_) {
        if (slot.state == Slot::State::filled) {
          chosen = &slot;
          break;
        }
      }
      if (stopping_) return;
      // The mutex is held from the scan to the wait, so a slot filled in between cannot be missed.
      if (chosen == nullptr) {
        work_waiting_.wait(lock);
        continue;
      }
      chosen->state = Slot::State::working;
      lock.unlock();
      work_(chosen->block, thread, chosen->summary);
      lock.lock();
      chosen->state = Slot::State::summed;
      summed_.notify_all();
    }
  }

  const std::function<bool(TextBlock&)>& read_;
  const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work_;
  std::vector<Slot> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_waiting_;
  std::condition_variable summed_;
  std::condition_variable slot_freed_;
  std::size_t read_count_ = 0;  // blocks read so far
  bool reading_done_ = false;
  std::exception_ptr read_failure_;
  bool stopping_ = false;
};

}  // namespace

void process_blocks_in_order(std::size_t threads, const std::function<bool(TextBlock&)>& read,
                             const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work,
                             const std::function<void(BlockSummary&)>& take) {
  if (threads == 0) {
    TextBlock block;
    BlockSummary summary;
    while (read(block)) {
      work(block, 0, summary);
      take(summary);
    }
    return;
  }
  // Destroyed before the return or when take_all throws, which joins the threads while the
  // functions they refer to still exist.
  Workshop workshop(threads, read, work);
  workshop.take_all(take);
}

}  // namespace injplot
