// What the test build of the program tells of the system calls a run made (INJGEN_TEST_TALLY).
#include "call_tally.h"

#include <fstream>
#include <sstream>

namespace e2e {

long CallTally::count(const std::string& kind, const std::string& file) const {
  const auto found = counts.find({kind, file});
  return found == counts.end() ? 0 : found->second;
}

std::vector<std::string> CallTally::files(const std::string& kind) const {
  std::vector<std::string> names;
  // The map is ordered by kind, then file, so the names come out sorted and without repeats.
  for (const auto& [key, calls] : counts) {
    if (key.first == kind) names.push_back(key.second);
  }
  return names;
}

std::vector<std::size_t> CallTally::sizes(const std::string& kind, const std::string& file) const {
  std::vector<std::size_t> found;
  for (const auto& [call, bytes] : call_sizes) {
    // The joined form must match the one read_call_tally stores, a single space between.
    if (call == kind + " " + file) found.push_back(bytes);
  }
  return found;
}

CallTally read_call_tally(const std::string& path) {
  CallTally tally;
  std::ifstream in(path);
  // Taken before the loop, as reading to the end leaves good() false.
  tally.written = in.good();
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word, kind, file;
    fields >> word;
    if (word == "count") {
      long calls = 0;
      fields >> kind >> file >> calls;
      // A repeated pair replaces its number, while "call" lines accumulate.
      tally.counts[{kind, file}] = calls;
    } else if (word == "call") {
      std::size_t bytes = 0;
      fields >> kind >> file >> bytes;
      tally.call_sizes.emplace_back(kind + " " + file, bytes);
    } else if (word == "fired") {
      std::size_t rule = 0;
      long calls = 0;
      fields >> rule >> calls;
      // Rules count from 1: if rule 3 comes first, the list grows to three entries, two of them 0,
      // and index 2 is set. An unreadable number gives 0 and is skipped, since rule - 1 would
      // wrap.
      if (rule >= 1) {
        if (tally.fired.size() < rule) tally.fired.resize(rule);
        tally.fired[rule - 1] = calls;
      }
    }
  }
  return tally;
}

}  // namespace e2e
