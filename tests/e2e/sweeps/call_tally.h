// What the test build of the program tells of the system calls a run made (INJGEN_TEST_TALLY).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct CallTally {
  bool written = false;  // the run wrote its tally: it ended through the platform's exit
  std::map<std::pair<std::string, std::string>, long> counts;   // (kind, file) -> calls
  std::vector<std::pair<std::string, std::size_t>> call_sizes;  // "kind file" and bytes asked, in order
  std::vector<long> fired;                                      // calls failed, by rule from the first

  // Calls of `kind` on `file`; 0 when none was made.
  long count(const std::string& kind, const std::string& file) const;
  // The files the run made calls of `kind` on, in name order.
  std::vector<std::string> files(const std::string& kind) const;
  // The bytes each call of `kind` on `file` asked for, in the order made.
  std::vector<std::size_t> sizes(const std::string& kind, const std::string& file) const;
};

// The tally at `path`; `written` is false when there is none.
CallTally read_call_tally(const std::string& path);

}  // namespace e2e
