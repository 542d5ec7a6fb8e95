// Failures on demand, for the test build of the program alone (compiled with INJGEN_TEST_HOOKS).
//
// The shipped program has none of this and reads no environment variable. The test build reads
// these once, when the handlers are installed:
//   INJGEN_TEST_FAIL_CLOSE=N     the Nth close() fails with EIO (the descriptor is closed anyway)
//   INJGEN_TEST_FAULT=KIND@N     the Nth write() faults instead: KIND is segv (an access to
//                                unmapped memory), stack (unbounded recursion) or fpe (an
//                                integer division by zero)
//   INJGEN_TEST_REPORT_ROOM=R    the report buffer cannot be had: R is line (room for the
//                                report line alone) or none (not even for the line)
//   INJGEN_TEST_WALK_FAULTS=1    walking the call chain faults after its last frame
// On Windows (windows/test_hooks.cpp) the close and the write are the Win32 requests of the
// platform layer; a write may also raise a structured exception by its code instead of
// faulting (KIND raise-c000008c: an array bounds check), and the walk never faults.
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include "platform/platform.h"

namespace platform::test_hooks {

void load();
ReportMemory report_memory();
bool walk_faults();

}  // namespace platform::test_hooks

#endif
