// Every system call of a run failed in turn, as the test build of the program can: each run
// ends with one numbered report and files that hold exactly what writing record by record
// would have left, or it is a correct run.
//
// For the typical run and for one that gathers several parts of each file, the sweep makes a
// clean run that tallies its calls, then, for each kind of call and each file the clean run
// made such calls on, fails the k-th call for every k it reached, with each error that matters
// for the kind. Writes of the output files are also refused the way a file-size limit or a
// full file system refuses them: each file (or both) may hold the bytes up to the middle of its
// k-th write; what fits is written, a write that begins there fails. Each injected run must
// end within a time limit, with the exit status of its one report, standard output a prefix of the clean run's, and both files whole-record
// prefixes of the clean ones that agree: after a refusal the origin file holds as many records
// as the injection file, or one fewer, exactly as interleaved writing would have left them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "call_tally.h"
#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

// Far beyond what a run takes, even under the sanitizers: only a hang reaches it.
constexpr unsigned run_time_limit_seconds = 120;

const std::string injection_name = "inj.dat";
const std::string origin_name = "inj_origin.dat";

struct Scenario {
  const char* name;
  const char* points;
};
const Scenario typical{"Typical", "100"};
// About 7.6 MB a file: its first record, then eight gathered writes of up to 1 MiB.
const Scenario gathered{"Gathered", "60000"};

// An output file of the clean run, and where each of its records ends.
struct CleanFile {
  explicit CleanFile(std::string content) : bytes(std::move(content)) {
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', end + 1)) {
      record_ends.push_back(end + 1);
    }
  }
  // The whole records (header included) within its first `size` bytes.
  std::size_t records_within(std::size_t size) const {
    return static_cast<std::size_t>(std::upper_bound(record_ends.begin(), record_ends.end(), size) - record_ends.begin());
  }
  bool ends_a_record(std::size_t size) const {
    return size == 0 || std::binary_search(record_ends.begin(), record_ends.end(), size);
  }

  std::string bytes;
  std::vector<std::size_t> record_ends;
};

struct Reference {
  std::string out;
  CleanFile injection, origin;
  CallTally tally;
};

RunOptions sweep_run(const TempDir& dir, const std::string& rules) {
  RunOptions options = with_test_hooks(piped("p.txt\n\n"), "INJGEN_TEST_FAIL=" + rules);
  options.environment_additions.push_back("INJGEN_TEST_TALLY=" + dir.file(".tally"));
  options.time_limit_seconds = run_time_limit_seconds;
  return options;
}

Reference reference_run(const Scenario& scenario) {
  TempDir dir;
  dir.write("p.txt", typical_parameter_file({{test_support::points_record, scenario.points}}));
  const RunResult run = run_injgen(dir, sweep_run(dir, ""));
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return Reference{run.out, CleanFile(dir.read(injection_name)), CleanFile(dir.read(origin_name)),
                   read_call_tally(dir.file(".tally"))};
}

// What an injected run must end with.
struct Expected {
  enum class Files {
    complete,   // both as in the clean run
    unwritten,  // both missing or empty: the run ended before their first record
    counted,    // whole-record prefixes with these numbers of records
  };
  int number = 0;          // the report's error number; 0 for a correct run
  std::string file;        // the failing channel's file: a base name, stdin or stdout; empty for none
  int system_error = 0;    // the code the system line describes; 0 for none
  Files files = Files::complete;
  std::size_t injection_records = 0, origin_records = 0;
  bool without_prompt = false;  // a correct run whose pause prompt was refused: it is not shown
};

const Expected correct_run{};

Expected reported(int number, const std::string& file, int system_error, Expected::Files files,
                  std::size_t injection_records = 0, std::size_t origin_records = 0) {
  return Expected{number, file, system_error, files, injection_records, origin_records, false};
}

// Writes of the output files refused once each file holds the given bytes (max for a file
// whose writes are all taken). Records are written in turn, injection file then origin file:
// the first record that does not fit ends the run, and the report names its file.
Expected refused_writes(const Reference& reference, std::size_t injection_bytes, std::size_t origin_bytes,
                        int error) {
  constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const std::size_t injection_fits =
      injection_bytes == unlimited ? unlimited : reference.injection.records_within(injection_bytes);
  const std::size_t origin_fits = origin_bytes == unlimited ? unlimited : reference.origin.records_within(origin_bytes);
  if (injection_fits <= origin_fits) {
    return reported(38, injection_name, error, Expected::Files::counted, injection_fits, injection_fits);
  }
  return reported(38, origin_name, error, Expected::Files::counted, origin_fits + 1, origin_fits);
}

int error_code(const std::string& name) {
  static const std::pair<const char*, int> codes[] = {
      {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG}, {"EIO", EIO},         {"EINTR", EINTR},   {"EACCES", EACCES},
      {"EMFILE", EMFILE}, {"ENOMEM", ENOMEM}, {"EWOULDBLOCK", EWOULDBLOCK}, {"ENOLCK", ENOLCK},
      {"EAGAIN", EAGAIN},
  };
  for (const auto& [known, code] : codes) {
    if (name == known) return code;
  }
  return 0;
}

// The outcomes tried on each kind of call: its errors that can happen, an interruption, which
// must be retried, and for transfers a short one, which must be completed.
std::vector<std::string> outcomes_of(const std::string& kind) {
  if (kind == "open") return {"ENOSPC", "EACCES", "EIO", "EMFILE", "EINTR"};
  if (kind == "read") return {"EIO", "EINTR", "short"};
  if (kind == "write" || kind == "pwrite") return {"ENOSPC", "EFBIG", "EIO", "EINTR", "short"};
  if (kind == "truncate") return {"EIO", "EFBIG", "EINTR"};
  if (kind == "close") return {"EIO", "ENOSPC", "EINTR"};
  if (kind == "lock") return {"EWOULDBLOCK", "ENOLCK", "EINTR"};
  if (kind == "thread") return {"EAGAIN"};
  return {"ENOMEM"};  // allocate
}

std::size_t bytes_before(const Reference& reference, const std::string& kind, const std::string& file, long k) {
  const std::vector<std::size_t> sizes = reference.tally.sizes(kind, file);
  std::size_t bytes = 0;
  for (long i = 0; i + 1 < k && i < static_cast<long>(sizes.size()); ++i) bytes += sizes[static_cast<std::size_t>(i)];
  return bytes;
}

// What failing the k-th call of `kind` on `file` with `outcome` must end with.
Expected expected_of(const Reference& reference, const std::string& kind, const std::string& file, long k,
                     const std::string& outcome) {
  using Files = Expected::Files;
  constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const int error = error_code(outcome);
  if (outcome == "EINTR" || outcome == "short") return correct_run;
  if (kind == "open") {
    if (outcome == "EACCES") {
      // Refused for writing: connected for reading alone, which the parameter file needs. An
      // output file so connected refuses the pair's first record before either file is
      // touched, so that neither holds this run's records beside an earlier run's.
      if (file == "p.txt") return correct_run;
      return reported(47, file, 0, Files::unwritten);
    }
    return reported(30, file, outcome == "EMFILE" ? 0 : error, Files::unwritten);
  }
  if (kind == "read") {
    // The pause's read: a reply that cannot be read ends the pause as an empty one does.
    if (file == "stdin" && k == reference.tally.count("read", "stdin")) return correct_run;
    return reported(39, file, error, Files::unwritten);
  }
  if (kind == "write" || kind == "pwrite") {
    if (file == "stdout") {
      // One write per console record: the dialogue, the farewell, then the pause prompt,
      // whose refusal the pause ignores.
      const std::string before_farewell = reference.out.substr(0, reference.out.find(" Thank you!"));
      const long farewell = static_cast<long>(std::count(before_farewell.begin(), before_farewell.end(), '\n')) + 1;
      if (k > farewell) return Expected{0, "", 0, Files::complete, 0, 0, true};
      return reported(38, "stdout", error, k == farewell ? Files::complete : Files::unwritten);
    }
    const std::size_t on_file = bytes_before(reference, kind, file, k);
    return refused_writes(reference, file == injection_name ? on_file : unlimited,
                          file == origin_name ? on_file : unlimited, error);
  }
  if (kind == "truncate") {
    // Both files lose their earlier content before either gets a record: a refused cut ends
    // the run with nothing of it written.
    return reported(38, file, error, Files::unwritten);
  }
  if (kind == "close") return reported(28, file, 0, Files::complete);
  if (kind == "lock") return reported(30, file, error, Files::unwritten);
  // The six columns of the point table come first; the gathered records' storage after them
  // may be refused: the records then go to their files one by one.
  if (kind == "allocate" && k <= 6) return reported(41, "", 0, Files::unwritten);
  // Without a writer thread the main thread writes each gathered part itself.
  return correct_run;
}

struct Injection {
  std::string rules;
  Expected expected;
};

std::string rule(const std::string& kind, const std::string& file, long k, const std::string& outcome,
                 bool later_too = false) {
  return kind + (file == "-" ? "" : "/" + file) + "@" + std::to_string(k) + (later_too ? "+" : "") + ":" + outcome;
}

// A file that may hold `limit` bytes, as under a file-size limit or on a full file system: a
// write moves what fits, and one that begins at the limit is refused with `error`.
std::string size_limit(const std::string& kind, const std::string& file, std::size_t limit, const std::string& error) {
  return rule(kind, file, 1, error + ">" + std::to_string(limit), true);
}

// Every call of `kind` the clean run made, on each file, failed in turn.
std::vector<Injection> injections_for(const Reference& reference, const std::string& kind) {
  constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  std::vector<Injection> injections;
  for (const std::string& file : reference.tally.files(kind)) {
    const long calls = reference.tally.count(kind, file);
    for (long k = 1; k <= calls; ++k) {
      for (const std::string& outcome : outcomes_of(kind)) {
        injections.push_back({rule(kind, file, k, outcome), expected_of(reference, kind, file, k, outcome)});
      }
      const bool output_file = file == injection_name || file == origin_name;
      if ((kind != "write" && kind != "pwrite") || !output_file) continue;
      // The file fills halfway through the k-th write of the clean run.
      const std::size_t size = reference.tally.sizes(kind, file)[static_cast<std::size_t>(k - 1)];
      const std::size_t limit = bytes_before(reference, kind, file, k) + (size > 1 ? size / 2 : size);
      for (const std::string error : {"ENOSPC", "EFBIG"}) {
        injections.push_back({size_limit(kind, file, limit, error),
                              refused_writes(reference, file == injection_name ? limit : unlimited,
                                             file == origin_name ? limit : unlimited, error_code(error))});
        // The same limit for both files (one file-size limit, a file system with that room
        // for each), which their records of one size reach at the same record.
        if (file == injection_name) {
          injections.push_back({size_limit(kind, "inj*", limit, error), refused_writes(reference, limit, limit, error_code(error))});
        }
      }
    }
  }
  return injections;
}

struct Channel {
  int unit;
  std::string name;
};

Channel channel_of(const TempDir& dir, const std::string& file) {
  if (file == "stdin") return {-4, "CONIN$"};
  if (file == "stdout") return {-1, "CONOUT$"};
  return {file == "p.txt" ? 10 : file == injection_name ? 12 : 13, dir.file(file)};
}

std::string report_lines(const TempDir& dir, const Expected& expected) {
  const std::string texts[][2] = {
      {"9", "permission to access file denied"}, {"28", "CLOSE error"},     {"30", "open failure"},
      {"38", "error during write"},              {"39", "error during read"}, {"41", "insufficient virtual memory"},
      {"47", "write to READONLY file"},
  };
  std::string text;
  for (const auto& [number, message] : texts) {
    if (number == std::to_string(expected.number)) text = message;
  }
  if (!expected.file.empty()) {
    const Channel channel = channel_of(dir, expected.file);
    text += ", unit " + std::to_string(channel.unit) + ", file " + channel.name;
  }
  return (expected.system_error != 0 ? system_line(expected.system_error) : "") + "kavrel: severe (" +
         std::to_string(expected.number) + "): " + text + "\r\r\n";
}

// The report and system lines of an error stream, without their line ends and with the run's
// directory as {dir}: what a failure shows of it.
std::string report_lines_of(const TempDir& dir, const std::string& err) {
  std::string lines;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = std::min(err.find('\n', start), err.size());
    std::string line = err.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 6, "kavrel") == 0) {
      for (std::size_t at; (at = line.find(dir.path())) != std::string::npos;) line.replace(at, dir.path().size(), "{dir}");
      lines += (lines.empty() ? "" : " | ") + line;
    }
    start = end + 1;
  }
  return "[" + lines + "]";
}

// Empty when `file` holds whole records of the clean file from its start; else what is wrong.
std::string prefix_problem(const std::string& name, const std::string& file, const CleanFile& clean) {
  if (file.size() > clean.bytes.size() || clean.bytes.compare(0, file.size(), file) != 0) {
    return name + " is not a prefix of the clean run's (" + std::to_string(file.size()) + " bytes)";
  }
  if (!clean.ends_a_record(file.size())) return name + " ends inside a record (" + std::to_string(file.size()) + " bytes)";
  return {};
}

// Everything that is wrong with the end of one injected run; empty when nothing is.
std::vector<std::string> problems_of(const Reference& reference, const TempDir& dir, const RunResult& run,
                                     const Expected& expected) {
  std::vector<std::string> problems;
  if (run.signal == SIGALRM) problems.push_back("still running after " + std::to_string(run_time_limit_seconds) + " s");
  else if (run.signal != 0) problems.push_back("ended by signal " + std::to_string(run.signal));
  const CallTally tally = read_call_tally(dir.file(".tally"));
  if (tally.written && (tally.fired.empty() || tally.fired[0] == 0)) problems.push_back("the chosen call was not made");

  if (expected.number == 0) {
    if (!run.err.empty()) problems.push_back("reported " + report_lines_of(dir, run.err));
  } else if (const ::testing::AssertionResult report = is_severe_report(run.err, report_lines(dir, expected)); !report) {
    problems.push_back("not the one report expected but " + report_lines_of(dir, run.err));
  }
  if (run.signal == 0 && run.exit_status != expected.number) {
    problems.push_back("exit status " + std::to_string(run.exit_status));
  }

  std::string out = reference.out;
  if (expected.without_prompt) out.erase(out.rfind(pause_prompt));
  if (expected.number == 0 ? run.out != out : out.compare(0, run.out.size(), run.out) != 0) {
    problems.push_back("standard output differs from the clean run's");
  }

  const std::string injection = dir.read(injection_name), origin = dir.read(origin_name);
  for (const std::string& problem : {prefix_problem(injection_name, injection, reference.injection),
                                     prefix_problem(origin_name, origin, reference.origin)}) {
    if (!problem.empty()) problems.push_back(problem);
  }
  const std::size_t injection_records = reference.injection.records_within(injection.size());
  const std::size_t origin_records = reference.origin.records_within(origin.size());
  const std::string counts = std::to_string(injection_records) + " and " + std::to_string(origin_records) + " records";
  switch (expected.files) {
    case Expected::Files::complete:
      if (injection != reference.injection.bytes || origin != reference.origin.bytes) {
        problems.push_back("incomplete files: " + counts);
      }
      break;
    case Expected::Files::unwritten:
      if (!injection.empty() || !origin.empty()) problems.push_back("files written: " + counts);
      break;
    case Expected::Files::counted:
      if (injection_records != expected.injection_records || origin_records != expected.origin_records) {
        problems.push_back("files hold " + counts + ", not " + std::to_string(expected.injection_records) + " and " +
                           std::to_string(expected.origin_records));
      }
      break;
  }
  return problems;
}

struct SweepCase {
  const Scenario* scenario;
  const char* kind;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
  *out << sweep.scenario->name << " " << sweep.kind;
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EachCallFailedInTurnEndsCleanly) {
  const SweepCase& sweep = GetParam();
  const Reference reference = reference_run(*sweep.scenario);
  ASSERT_TRUE(reference.tally.written);
  const std::vector<Injection> injections = injections_for(reference, sweep.kind);

  std::vector<std::string> failures;
  for (const Injection& injection : injections) {
    TempDir dir;
    dir.write("p.txt", typical_parameter_file({{test_support::points_record, sweep.scenario->points}}));
    const RunResult run = run_injgen(dir, sweep_run(dir, injection.rules));
    std::string line = injection.rules + ":";
    for (const std::string& problem : problems_of(reference, dir, run, injection.expected)) line += " " + problem + ";";
    if (line.back() == ';') failures.push_back(line);
  }
  std::cout << "[ sweep    ] " << injections.size() << " injected runs, " << failures.size() << " failing\n";
  RecordProperty("injected_runs", static_cast<int>(injections.size()));
  std::string listed;
  for (const std::string& failure : failures) listed += failure + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << injections.size() << " injected runs fail:\n" << listed;
}

std::string case_name(const ::testing::TestParamInfo<SweepCase>& info) {
  return std::string(info.param.scenario->name) + "_" + info.param.kind;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FaultSweep,
    ::testing::Values(SweepCase{&typical, "open"}, SweepCase{&typical, "read"}, SweepCase{&typical, "write"},
                      SweepCase{&typical, "pwrite"}, SweepCase{&typical, "truncate"}, SweepCase{&typical, "close"},
                      SweepCase{&typical, "lock"}, SweepCase{&typical, "allocate"}, SweepCase{&gathered, "open"},
                      SweepCase{&gathered, "read"}, SweepCase{&gathered, "write"}, SweepCase{&gathered, "pwrite"},
                      SweepCase{&gathered, "truncate"}, SweepCase{&gathered, "close"}, SweepCase{&gathered, "lock"},
                      SweepCase{&gathered, "allocate"}, SweepCase{&typical, "thread"},
                      SweepCase{&gathered, "thread"}),
    case_name);

}  // namespace
}  // namespace e2e
