// Threads the program starts, and waiting without lost wake-ups, on POSIX.
#include <pthread.h>
#include <signal.h>
#include <climits>
#include <new>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/thread_events.h"

namespace platform {
namespace {

struct Start {
  void (*run)(void* argument);
  void* argument;
};

void* thread_main(void* start_argument) {
  const Start start = *static_cast<Start*>(start_argument);
  delete static_cast<Start*>(start_argument);
  void* alternate_stack = detail::prepare_thread_for_events();
  start.run(start.argument);
  detail::leave_thread_for_events(alternate_stack);
  return nullptr;
}

}  // namespace

bool start_thread(Thread& thread, void (*run)(void* argument), void* argument) {
  Start* start = new (std::nothrow) Start{run, argument};
  if (start == nullptr) return false;
  // The new thread inherits the signal mask: blocked from its first instruction, the console
  // events can only reach the main thread, which unblocks them again at once.
  const sigset_t blocked = detail::main_thread_signals();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  pthread_t native{};
  const bool started = detail::system_calls.create_thread(&native, thread_main, start) == 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!started) {
    delete start;
    return false;
  }
  thread.native = static_cast<std::uintptr_t>(native);
  thread.running = true;
  return true;
}

void join_thread(Thread& thread) {
  if (!thread.running) return;
  ::pthread_join(static_cast<pthread_t>(thread.native), nullptr);
  thread.running = false;
}

#if defined(__linux__)
// The futex compares and sleeps as one step: a wake after the change cannot fall between.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

void wait_while_equal(const std::atomic<std::uint32_t>& word, std::uint32_t expected) {
  ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr,
            0);
}

void wake_all(const std::atomic<std::uint32_t>& word) {
  ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}
#else
void wait_while_equal(const std::atomic<std::uint32_t>& word, std::uint32_t expected) { word.wait(expected); }

void wake_all(const std::atomic<std::uint32_t>& word) { const_cast<std::atomic<std::uint32_t>&>(word).notify_all(); }
#endif

}  // namespace platform
