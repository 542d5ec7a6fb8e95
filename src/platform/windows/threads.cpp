// Threads the program starts, and waiting without lost wake-ups, on Win32.
#include <windows.h>

#include <new>

#include "platform/platform.h"
#include "platform/windows/system_calls.h"

namespace platform {
namespace {

// As for the main thread: room at the end of the stack for the report of a stack overflow.
constexpr ULONG stack_kept_for_faults = 64 * 1024;

struct Start {
  void (*run)(void* argument);
  void* argument;
};

DWORD WINAPI thread_main(void* start_argument) {
  const Start start = *static_cast<Start*>(start_argument);
  delete static_cast<Start*>(start_argument);
  ULONG kept = stack_kept_for_faults;
  ::SetThreadStackGuarantee(&kept);
  start.run(start.argument);
  return 0;
}

}  // namespace

// Console events arrive on a thread of the console's own, whatever the other threads do, and the
// unhandled-exception filter serves every thread: nothing to block or arrange beyond the stack.
bool start_thread(Thread& thread, void (*run)(void* argument), void* argument) {
  Start* start = new (std::nothrow) Start{run, argument};
  if (start == nullptr) return false;
  HANDLE native = detail::system_calls.create_thread(thread_main, start);
  if (native == nullptr) {
    delete start;
    return false;
  }
  thread.native = reinterpret_cast<std::uintptr_t>(native);
  thread.running = true;
  return true;
}

void join_thread(Thread& thread) {
  if (!thread.running) return;
  HANDLE native = reinterpret_cast<HANDLE>(thread.native);
  ::WaitForSingleObject(native, INFINITE);
  ::CloseHandle(native);
  thread.running = false;
}

// One lock and one condition variable for every word, which Windows has had since Vista
// (WaitOnAddress needs Windows 8). The few threads that wait are woken together, and each
// looks at its own word again.
SRWLOCK waiting_lock = SRWLOCK_INIT;
CONDITION_VARIABLE word_changed = CONDITION_VARIABLE_INIT;

// The word is read under the lock, and the sleep gives the lock up in the same step. The waker
// changes the word before it takes the lock: either the waiter reads the new value, or it was
// asleep before the waker could take the lock, and the wake reaches it. No wake is lost.
void wait_while_equal(const std::atomic<std::uint32_t>& word, std::uint32_t expected) {
  ::AcquireSRWLockExclusive(&waiting_lock);
  while (word.load() == expected) ::SleepConditionVariableSRW(&word_changed, &waiting_lock, INFINITE, 0);
  ::ReleaseSRWLockExclusive(&waiting_lock);
}

void wake_all(const std::atomic<std::uint32_t>&) {
  ::AcquireSRWLockExclusive(&waiting_lock);
  ::ReleaseSRWLockExclusive(&waiting_lock);
  ::WakeAllConditionVariable(&word_changed);
}

}  // namespace platform
