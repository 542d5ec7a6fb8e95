// What the two sweeps of injected failures share: the clean run each compares with, the earlier
// run's files each injected run starts over, and the checks of what a run left.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "call_tally.h"
#include "injgen_runner.h"

namespace e2e {

// Far beyond what a run takes, even under the sanitizers: only a hang reaches it.
inline constexpr unsigned run_time_limit_seconds = 120;

inline const std::string injection_name = "inj.dat";
inline const std::string origin_name = "inj_origin.dat";

struct Scenario {
  const char* name;
  const char* points;
  const char* input;  // standard input: the dialogue's replies, a pause command or none
  const char* disc_diameter = "0.01";
};
// The typical run.
inline const Scenario typical{"Typical", "100", "p.txt\n\n"};
// About 7.6 MB a file: its first record, then eight gathered writes of up to 1 MiB. The disc is
// ten times the typical one, so that five digits write its grid evenly: a clean run writes
// nothing on standard error, where the sweeps expect the one report of a failure alone.
inline const Scenario gathered{"Gathered", "60000", "p.txt\n\n", "0.1"};
// The typical run with a command at the closing pause, which prints nothing.
inline const Scenario paused{"Paused", "100", "p.txt\ntrue\n\n"};

// An output file of a run, and where each of its records ends.
struct RunFile {
  explicit RunFile(std::string content);
  // The whole records (header included) within its first `size` bytes.
  std::size_t records_within(std::size_t size) const;
  bool ends_a_record(std::size_t size) const;

  std::string bytes;
  std::vector<std::size_t> record_ends;
};

// The clean run of a scenario, and the files of an earlier run (of other parameters) that
// every injected run of the scenario replaces.
struct Reference {
  std::string out;
  RunFile injection, origin;
  CallTally tally;
  std::string earlier_injection, earlier_origin;
};

// The clean run of `scenario`, made over the earlier run's files like every injected run.
Reference reference_run(const Scenario& scenario);

// A run of the test build in `dir` with `rules` (none when empty), which tallies its calls.
RunOptions sweep_run(const TempDir& dir, const Scenario& scenario, const std::string& rules);

// Writes the parameter file of `scenario` and the earlier run's files into `dir`.
void prepare_run_directory(const TempDir& dir, const Scenario& scenario, const Reference& reference);

// "KIND[/FILE]@K[+]:OUTCOME"; no file for "-".
std::string rule(const std::string& kind, const std::string& file, long k, const std::string& outcome,
                 bool later_too = false);

// A file that may hold `limit` bytes, as under a file-size limit or on a full file system: a
// write moves what fits, and one that begins at the limit is refused with `error`.
std::string size_limit(const std::string& kind, const std::string& file, std::size_t limit, const std::string& error);

// The bytes that the calls of `kind` on `file` before the k-th asked for.
std::size_t bytes_before(const Reference& reference, const std::string& kind, const std::string& file, long k);

// The report lines of an error stream (a system line and its report line count as two), without
// their line ends, with the run's directory as {dir}.
std::vector<std::string> report_lines_of(const TempDir& dir, const std::string& err);
std::string shown(const std::vector<std::string>& lines);

// What the two output files hold after a run, next to the clean and the earlier run's.
struct FileStanding {
  bool earlier = false;     // exactly what the earlier run left
  bool new_prefix = false;  // an exact prefix of the clean run's file
  bool whole = false;       // ... ending on a record boundary
  std::size_t records = 0;  // whole records of the clean file within it
  std::size_t size = 0;
};
FileStanding standing_of(const std::string& content, const RunFile& clean, const std::string& earlier);

// Everything wrong with the pair of files, whatever ended the run: a file that is neither the
// earlier run's nor a prefix of the clean run's; this run's bytes in one file beside the
// earlier run's in the other; a file that does not end on a record boundary (unless
// `torn_allowed` names it); files out of step, the origin file holding more records than the
// injection file or two fewer (unless `out_of_step_allowed`).
std::vector<std::string> pair_problems(const FileStanding& injection, const FileStanding& origin,
                                       const std::string& torn_allowed, bool out_of_step_allowed);

// The system's name of an errno code, as the rules write it, and its code on the platform of the
// program under test (0 for a name it does not know).
int error_code(const std::string& name);

}  // namespace e2e
