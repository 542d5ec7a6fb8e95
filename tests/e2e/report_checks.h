// Checks on the error stream of runs that end in a fatal report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injgen_runner.h"

namespace e2e {

// Skips the rest of the test where the program under test is a Windows build: what it checks
// (`what`) is POSIX's alone.
#define INJGEN_POSIX_ONLY(what) \
  if (::e2e::windows_target) GTEST_SKIP() << "POSIX only: " << (what)

// Skips the rest of the test under wine, which cannot show what it checks (`why`).
#define INJGEN_NOT_UNDER_WINE(why) \
  if (::e2e::windows_target) GTEST_SKIP() << "not under wine: " << (why)

// The counterpart for what only a Windows build does.
#define INJGEN_WINDOWS_ONLY(what) \
  if (!::e2e::windows_target) GTEST_SKIP() << "Windows only: " << (what)

inline const std::string call_chain_title_line =
    "Image              PC        Routine            Line        Source             \r\n";

struct CallChainTable {
  std::vector<std::string> modules;  // the Image column of each row, blanks dropped
  bool terminated_abnormally = false;
};

// Success when `err` is `lines` (the system line and the report line, or the math report's
// lines) followed by a call-chain table: the title line, then 1 to 20 rows under it, then
// nothing, or "Stack trace terminated abnormally." when the walk faulted. Fills `table`.
::testing::AssertionResult is_severe_report(const std::string& err, const std::string& lines,
                                            CallChainTable* table = nullptr);

// A report line as the error stream shows it, with its CR CR LF:
// report_line(179, "Cannot allocate array - overflow on array size calculation.") is
// "kavrel: severe (179): Cannot allocate array - overflow on array size calculation.\r\r\n".
std::string report_line(int number, const std::string& text);

// The report line of a condition met on a channel, with the catalogue's text for `number`:
// channel_report_line(29, 10, "/runs/p.txt") is
// "kavrel: severe (29): file not found, unit 10, file /runs/p.txt\r\r\n".
std::string channel_report_line(int number, int unit, const std::string& file);

// The report line of a console event ("control-C", "control-BREAK", "window-CLOSE"):
// "kavrel: error (200): program aborting due to control-C event\r\r\n".
std::string event_report_line(const std::string& event);

// The system line for an errno code: "kavrel: <strerror text>" and its CR LF, in text mode.
std::string system_line(int code);

// The system line for a description of the platform's own, given without its line end.
std::string system_line(const std::string& description);

// The system line for errno `posix_code` on POSIX, for wine's `windows_description` of the
// Win32 code on Windows.
std::string system_line(int posix_code, const std::string& windows_description);

// The exit status of a run that a severe report with `number` ended: the number itself where
// exit statuses are 8 bits wide, the whole condition code (3221225472 plus it) on Windows.
long long severe_status(int number);

// The exit status of a run that control-C cut off before the closing pause.
long long interrupted_status();

// The module name that the call-chain table shows for the program `base_name` of this build,
// cut to its column.
std::string program_module(const std::string& base_name);

// The test build of the program, whose environment variables make failures on demand.
RunOptions with_test_hooks(RunOptions options, const std::string& assignment);

}  // namespace e2e
