// The test build's record of the system calls a run makes, and what the rules make of each.
//
// Portable code only, shared by both platforms' tables of system calls (posix/test_hooks.cpp,
// windows/test_hooks.cpp): the rules of INJGEN_TEST_FAIL, the files calls are made on by the
// names rules give them, and the tally of INJGEN_TEST_TALLY (see platform/test_hooks.h).
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure_rules.h"
#include "platform/platform.h"

namespace platform::test_hooks {

// The files calls are made on, by the slot the tally gives them: 0 is no known file (an
// allocation, a handle the program did not open), 1 to 3 the standard streams, the others the
// base names of the files opened, each once.
inline constexpr int no_file = 0;
inline constexpr int standard_input_file = 1, standard_output_file = 2, standard_error_file = 3;

// The slot of the file at `path` (its base name after the last '/', '\' or ':'), given it on
// first sight. Only the main thread opens files. Not signal-safe.
int slot_of_path(const char* path);

// The slot of a file already given one by slot_of_path, without giving one to a new name
// (no_file then): for a call a handler may make. Signal-safe.
int slot_of_known_path(const char* path);

// Notes that `handle` stands for the file of `slot`, until forget_handle. Signal-safe.
void note_handle(Handle handle, int slot);
void forget_handle(Handle handle);

// The slot of the file `handle` stands for; no_file when none was noted. Signal-safe.
int slot_of_handle(Handle handle);

// Counts a call of `kind` on the file of `slot` that asks for `size` bytes (0 for calls that
// move none), logs it, and returns what the rules make of it. A processor fault happens here in
// place of the call, and a console event or termination request just before it (make_happen).
// Signal-safe and safe on any thread.
Choice decide(CallKind kind, int slot, std::size_t size = 0);

// The bytes a transfer of `size` at file offset `offset` may move under `choice`: all of them,
// fewer (a short transfer, a size limit reached), or -1 with `error` set when it is refused.
// Signal-safe.
long long transferable(const Choice& choice, std::uint64_t offset, std::size_t size, int& error);

// Reads the variables of test_hooks.h from the environment: the rules of INJGEN_TEST_FAIL, the
// report's room, whether the walk faults, and the tally's path. False when a rule cannot be
// read: `complaint` is then the line that says which, without its line end, for the platform to
// write on standard error before it ends the process with status 125. Not signal-safe: once,
// before any call.
bool read_settings(std::string& complaint);

// The path INJGEN_TEST_TALLY names; empty when it names none. Signal-safe.
const char* tally_path();

// The tally: "count KIND FILE CALLS" for each kind of call made on each file ("-" for no known
// file); "call KIND FILE BYTES" for each of the first 4096 calls, in the order made; "fired N
// CALLS" for each rule N (from 1). Handed to `write` a line at a time. Signal-safe.
void compose_tally(void (*write)(const char* line, std::size_t size, void* context), void* context);

// Makes the fault or event of `outcome` happen; nothing for any other outcome. Each platform's
// own (posix/test_hooks.cpp, windows/test_hooks.cpp). Signal-safe.
void make_happen(const Outcome& outcome);

}  // namespace platform::test_hooks

#endif
