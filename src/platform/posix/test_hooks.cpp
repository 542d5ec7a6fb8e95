// Failures on demand, for the test build of the program alone (see platform/test_hooks.h).
//
// The test build links with --wrap=close,--wrap=write, so that the program's own calls of
// close() and write() come here first.
#ifdef INJGEN_TEST_HOOKS

#include "platform/test_hooks.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int __real_close(int fd);
extern "C" ssize_t __real_write(int fd, const void* data, size_t size);

namespace platform::test_hooks {
namespace {

enum class Fault { none, segv, stack, fpe };

long close_countdown = 0;
long write_countdown = 0;
Fault fault = Fault::none;
ReportMemory room = ReportMemory::whole;
bool walk_fault = false;

long number_after(const char* text) { return text == nullptr ? 0 : std::strtol(text, nullptr, 10); }

// Deep enough to run off the end of any stack; the volatile array keeps every frame alive.
volatile bool deeper = true;
int recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!deeper) return frame[0];
  return recurse(depth + 1) + frame[0];
}

// The faults are the point: the undefined-behaviour sanitizer must let them happen.
__attribute__((no_sanitize("undefined"))) void raise_fault() {
  switch (fault) {
    case Fault::segv: {
      volatile std::uintptr_t unmapped = 8;
      *reinterpret_cast<volatile int*>(unmapped) = 0;
      break;
    }
    case Fault::stack: recurse(0); break;
    case Fault::fpe: {
      // Both operands volatile: a constant dividend lets the compiler avoid the division.
      volatile int dividend = 7, zero = 0;
      volatile int quotient = dividend / zero;
      (void)quotient;
      break;
    }
    case Fault::none: break;
  }
}

}  // namespace

void load() {
  close_countdown = number_after(std::getenv("INJGEN_TEST_FAIL_CLOSE"));
  if (const char* chosen = std::getenv("INJGEN_TEST_FAULT")) {
    const char* at = std::strchr(chosen, '@');
    write_countdown = number_after(at == nullptr ? nullptr : at + 1);
    if (std::strncmp(chosen, "segv@", 5) == 0) fault = Fault::segv;
    if (std::strncmp(chosen, "stack@", 6) == 0) fault = Fault::stack;
    if (std::strncmp(chosen, "fpe@", 4) == 0) fault = Fault::fpe;
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_REPORT_ROOM")) {
    if (std::strcmp(chosen, "line") == 0) room = ReportMemory::line_only;
    if (std::strcmp(chosen, "none") == 0) room = ReportMemory::none;
  }
  walk_fault = number_after(std::getenv("INJGEN_TEST_WALK_FAULTS")) != 0;
}

ReportMemory report_memory() { return room; }
bool walk_faults() { return walk_fault; }

}  // namespace platform::test_hooks

using namespace platform::test_hooks;

extern "C" int __wrap_close(int fd) {
  int closed = __real_close(fd);
  if (close_countdown > 0 && --close_countdown == 0) {
    errno = EIO;
    return -1;
  }
  return closed;
}

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (write_countdown > 0 && --write_countdown == 0) raise_fault();
  return __real_write(fd, data, size);
}

#endif
