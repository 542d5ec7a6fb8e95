// How a scripted run fails: one plain line on standard error and an exit status that says what
// kind of failure it was, the same on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace outputs {

// Every kind of failure of a scripted run. The numbers of those that the dialogue also meets
// are the dialogue's error numbers, so that a status means one thing in both.
enum class Failure {
  refused,          // a value, a name or a warning refused before anything is written
  command_line,     // a wrong command line
  not_found,        // a file, or the folder of an output, does not exist
  access_denied,    // the system refused access (a folder named as a file too)
  bad_name,         // a malformed name, or one too long
  no_such_device,   // a device that does not exist, a FIFO that nobody reads
  open_failure,     // any other refusal to open or create a file
  read_error,       // the system refused a read of the parameter file
  syntax,           // a value that breaks the free-form syntax
  conversion,       // a value that its item cannot hold
  end_of_input,     // the parameter file ends before its thirteenth record
  record_too_long,  // a line longer than the reader takes
  write_error,      // the system refused a write, a sync or a rename
  read_only,        // an output that may not be written
  out_of_memory,    // memory that cannot be had
};

struct FailureRow {
  Failure failure;
  std::uint32_t status;
  std::string_view meaning;  // for the manual's table
};

// The one table of failures, their statuses and their meanings.
inline constexpr FailureRow failure_table[] = {
    {Failure::refused, 1, "a value, a name or a warning refused; nothing was written"},
    {Failure::command_line, 2, "a wrong command line; nothing was read or written"},
    {Failure::access_denied, 9, "permission denied, or a folder named as a file"},
    {Failure::record_too_long, 22, "a line of the parameter file longer than 64 MiB"},
    {Failure::end_of_input, 24, "the parameter file ends before its thirteenth record"},
    {Failure::not_found, 29, "a file, or the folder of an output, does not exist"},
    {Failure::open_failure, 30, "any other refusal to open or create a file"},
    {Failure::write_error, 38, "a write, a sync or a rename refused (a full disk, a closed pipe)"},
    {Failure::read_error, 39, "a read of the parameter file refused"},
    {Failure::out_of_memory, 41, "not enough memory"},
    {Failure::no_such_device, 42, "no such device, or a FIFO that nobody reads"},
    {Failure::bad_name, 43, "a malformed name, or one too long"},
    {Failure::read_only, 47, "an output that may not be written"},
    {Failure::syntax, 59, "a value that breaks the free-form syntax"},
    {Failure::conversion, 64, "a value that its record cannot hold (an integer out of range, a real too large)"},
};

std::uint32_t status_of(Failure failure);

// The failure for a refused open, by the reason the platform gave.
Failure failure_of(platform::OpenFailure failure);

// The platform's own description of `native_error`, without its line end.
std::string reason_of(int native_error);

// Ends the run: removes every temporary, writes "injgen: SUBJECT: REASON" ("injgen: REASON"
// without a subject) and the platform's line end on standard error, and exits with the
// failure's status. When a handler ends the run already, waits for it. Not signal-safe.
[[noreturn]] void fail(Failure failure, std::string_view subject, std::string_view reason);

// fail() with the platform's description of `native_error` as the reason.
[[noreturn]] void fail_with_error(Failure failure, std::string_view subject, int native_error);

}  // namespace outputs
