// Checks on the error stream of runs that end in a fatal report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "injgen_runner.h"

namespace e2e {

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

// The system line for an errno code: "kavrel: <strerror text>" and its CR LF, in text mode.
std::string system_line(int code);

// The test build of the program, whose environment variables make failures on demand.
RunOptions with_test_hooks(RunOptions options, const std::string& assignment);

}  // namespace e2e
