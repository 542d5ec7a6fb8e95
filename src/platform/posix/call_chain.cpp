// The call chain on POSIX: backtrace for the frames, dladdr for the module that holds each one.
#include <dlfcn.h>
#include <execinfo.h>
#include <setjmp.h>
#include <atomic>

#include "platform/call_chain_frames.h"
#include "platform/platform.h"
#include "platform/posix/call_chain_walk.h"
#ifdef INJGEN_TEST_HOOKS
#include "platform/test_faults.h"
#include "platform/test_hooks.h"
#endif

namespace platform {
namespace {

// Room for the handler's own frames, which come before the faulting one.
constexpr int deepest_walk = 64;

// Static rather than on the stack: they must keep their contents across the jump out of a
// faulting walk. The walk is never re-entered; a fault inside it jumps out instead.
void* walked[deepest_walk];
sigjmp_buf walk_escape;
// The thread that walks its call chain, or 0: only a fault of its own ends its walk.
std::atomic<std::uintptr_t> walking{0};
// Until the first walk has loaded the unwinder, a walk from a handler could wait for the
// loader's lock that the interrupted work holds.
std::atomic<bool> walk_prepared{false};

std::size_t gathered_frames() {
  std::size_t count = 0;
  while (count < deepest_walk && walked[count] != nullptr) ++count;
  return count;
}

#ifdef INJGEN_TEST_HOOKS
void fault_if_asked() {
  if (test_hooks::walk_faults()) test_hooks::access_unmapped_memory();
}
#endif

}  // namespace

namespace detail {

void prepare_call_chain_walk() {
  void* frames[4];
  ::backtrace(frames, 4);
  Dl_info info{};
  ::dladdr(reinterpret_cast<void*>(&prepare_call_chain_walk), &info);
  walk_prepared.store(true);
}

bool walk_in_progress() { return walking.load() == current_thread_token(); }

void abandon_walk() { ::siglongjmp(walk_escape, 1); }

}  // namespace detail

void walk_call_chain(CallChain& chain, std::uintptr_t from_instruction) {
  chain = CallChain{};
  if (!walk_prepared.load()) return;
  for (void*& frame : walked) frame = nullptr;
  walking.store(current_thread_token());
  if (sigsetjmp(walk_escape, 1) == 0) {
    ::backtrace(walked, deepest_walk);
#ifdef INJGEN_TEST_HOOKS
    fault_if_asked();
#endif
  } else {
    // backtrace fills its array frame by frame: what it holds is what was found.
    chain.walk_faulted = true;
  }
  walking.store(0);
  const std::size_t found = gathered_frames();

  detail::take_walked_frames(walked, found, from_instruction, chain);
}

CodeModule locate_code(std::uintptr_t address) {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr ||
      info.dli_fname[0] == '\0') {
    return CodeModule{nullptr, address};
  }
  const char* name = info.dli_fname;
  for (const char* c = info.dli_fname; *c != '\0'; ++c) {
    if (*c == '/') name = c + 1;
  }
  return CodeModule{name, address - reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
}

}  // namespace platform
