// Where the Windows test build makes its failures on demand (see platform/test_hooks.h); the
// shipped program compiles none of these calls.
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include "platform/platform.h"

namespace platform::test_hooks {

// The requests that rules can fail.
enum class Request { write, pwrite, close, thread };

// Called before each request, on `handle` (invalid_handle for starting a thread): raises the
// fault that a rule chooses in its place, or returns the Win32 code with which the request
// must fail, or 0 for a request that goes ahead. Signal-safe.
unsigned long refusal(Request request, Handle handle);

// Notes the file that a handle opened by name stands for, so that rules can name it by its
// base name. Not signal-safe.
void note_opened(Handle handle, const char* path);

}  // namespace platform::test_hooks

#endif
