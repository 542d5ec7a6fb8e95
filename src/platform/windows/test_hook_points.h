// Where the Windows test build makes its failures on demand (see platform/test_hooks.h); the
// shipped program compiles none of these calls.
#pragma once

#ifdef INJGEN_TEST_HOOKS

namespace platform::test_hooks {

// Before each write request: the chosen one faults instead, with the chosen fault.
void before_write();

// After each channel's handle is closed: true when this close is the one that must fail.
bool close_fails();

}  // namespace platform::test_hooks

#endif
