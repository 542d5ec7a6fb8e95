// Failures on demand for the Windows test build (see platform/test_hooks.h), called from the
// Win32 implementation at the points of windows/test_hook_points.h.
#ifdef INJGEN_TEST_HOOKS

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/test_hooks.h"
#include "platform/windows/test_hook_points.h"

namespace platform::test_hooks {
namespace {

enum class Fault { none, segv, stack, fpe, raise };

long close_countdown = 0;
long write_countdown = 0;
Fault fault = Fault::none;
DWORD raised_code = 0;
ReportMemory room = ReportMemory::whole;

long number_after(const char* text) { return text == nullptr ? 0 : std::strtol(text, nullptr, 10); }

// Deep enough to run off the end of any stack; the volatile array keeps every frame alive.
volatile bool deeper = true;
int recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!deeper) return frame[0];
  return recurse(depth + 1) + frame[0];
}

void raise_fault() {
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
    // The structured exceptions that no instruction of this program can cause (an array bounds
    // check, a privileged instruction, a noncontinuable exception...): raised by their code.
    case Fault::raise: ::RaiseException(raised_code, 0, 0, nullptr); break;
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
    if (std::strncmp(chosen, "raise-", 6) == 0) {
      fault = Fault::raise;
      raised_code = static_cast<DWORD>(std::strtoul(chosen + 6, nullptr, 16));
    }
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_REPORT_ROOM")) {
    if (std::strcmp(chosen, "line") == 0) room = ReportMemory::line_only;
    if (std::strcmp(chosen, "none") == 0) room = ReportMemory::none;
  }
}

ReportMemory report_memory() { return room; }

// The system's walk of the call chain stops at a frame it cannot read; it has no fault to make.
bool walk_faults() { return false; }

void before_write() {
  if (write_countdown > 0 && --write_countdown == 0) raise_fault();
}

bool close_fails() { return close_countdown > 0 && --close_countdown == 0; }

}  // namespace platform::test_hooks

#endif
