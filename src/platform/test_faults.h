// Processor faults made on purpose, for the test builds of both platforms alone.
//
// Portable code only: each is an ordinary C++ statement that the processor refuses.
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include <cstdint>

namespace platform::test_hooks {

// Deep enough to run off the end of any stack; the volatile array keeps every frame alive.
inline volatile bool keep_recursing = true;
inline int recurse_without_end(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!keep_recursing) return frame[0];
  return recurse_without_end(depth + 1) + frame[0];
}

// The faults are the point: the undefined-behaviour sanitizer must let them happen.

// An access to memory the process may not use.
__attribute__((no_sanitize("undefined"))) inline void access_unmapped_memory() {
  volatile std::uintptr_t unmapped = 8;
  *reinterpret_cast<volatile int*>(unmapped) = 0;
}

// Unbounded recursion, which overflows the stack.
inline void overflow_the_stack() { recurse_without_end(0); }

// An integer division by zero. Both operands are volatile: a constant dividend lets the
// compiler avoid the division.
__attribute__((no_sanitize("undefined"))) inline void divide_by_zero() {
  volatile int dividend = 7, zero = 0;
  volatile int quotient = dividend / zero;
  (void)quotient;
}

}  // namespace platform::test_hooks

#endif
