// Reading blocks on several threads while their results are taken in the blocks' order.
#include "injplot/reading/ordered_blocks.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace injplot {
namespace {

struct Slot {
  enum class State { free, filled, working, summed } state = State::free;
  TextBlock block;
  BlockSummary summary;
};

// The slots and the threads that work on them. The calling thread owns a free slot, a worker
// the slot it works on; the mutex guards only the states.
class Workshop {
 public:
  Workshop(std::size_t threads, const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work)
      : work_(work), slots_(2 * threads + 2) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this, i] { work_on_slots(i); });
  }
  ~Workshop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_waiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  void run(const std::function<bool(TextBlock&)>& read, const std::function<void(BlockSummary&)>& take) {
    std::size_t next_read = 0;
    std::size_t next_take = 0;
    bool more = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Slot& oldest = slots_[next_take % slots_.size()];
      if (next_take < next_read && oldest.state == Slot::State::summed) {
        lock.unlock();
        take(oldest.summary);
        lock.lock();
        oldest.state = Slot::State::free;
        ++next_take;
        continue;
      }
      Slot& newest = slots_[next_read % slots_.size()];
      if (more && newest.state == Slot::State::free) {
        lock.unlock();
        more = read(newest.block);
        lock.lock();
        if (more) {
          newest.state = Slot::State::filled;
          ++next_read;
          work_waiting_.notify_one();
        }
        continue;
      }
      if (!more && next_take == next_read) return;
      summed_.wait(lock);
    }
  }

 private:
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
      if (chosen == nullptr) {
        work_waiting_.wait(lock);
        continue;
      }
      chosen->state = Slot::State::working;
      lock.unlock();
      work_(chosen->block, thread, chosen->summary);
      lock.lock();
      chosen->state = Slot::State::summed;
      summed_.notify_one();
    }
  }

  const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work_;
  std::vector<Slot> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_waiting_;
  std::condition_variable summed_;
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
  Workshop workshop(threads, work);
  workshop.run(read, take);
}

}  // namespace injplot
