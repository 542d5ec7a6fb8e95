// Every system call of a run failed in turn, as the test build of the program can: each run
// ends with one numbered report and files that hold exactly what writing record by record
// would have left, or it is a correct run.
//
// For the typical run, for one that gathers several parts of each file, and for one with a
// command at the closing pause, the sweep makes a clean run that tallies its calls, then, for
// each kind of call and each file the clean run made such calls on, fails the k-th call for
// every k it reached, with each error that matters for the kind, and puts a processor fault in
// place of each write, cut and close. Writes of the output files are also refused the way a
// file-size limit or a full file system refuses them: each file (or both) may hold the bytes up
// to the middle of its k-th write; what fits is written, a write that begins there fails. Every
// run starts over the files of an earlier run. Each injected run must end within a time limit,
// with the exit status of its one report, standard output a prefix of the clean run's, and
// both files whole-record prefixes of the clean ones that agree: after a refusal the origin
// file holds as many records as the injection file, or one fewer, exactly as interleaved
// writing would have left them; and never this run's records in one file beside the earlier
// run's in the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "call_tally.h"
#include "injgen_runner.h"
#include "report_checks.h"
#include "sweep_support.h"

namespace e2e {
namespace {

// What an injected run must end with.
struct Expected {
  enum class Files {
    complete,           // both as in the clean run
    untouched,          // both as the earlier run left them: the run ended before writing either
    injection_emptied,  // the injection file empty, the origin file the earlier run's: its cut failed
    counted,            // whole-record prefixes with these numbers of records
    consistent,         // whole-record prefixes in step, however many (a fault, which comes anywhere)
  };
  std::string report;    // the report line, without "kavrel: severe (N): "; empty for a correct run
  int number = 0;        // the report's error number; 0 for a correct run
  int system_error = 0;  // the code the system line describes; 0 for none
  Files files = Files::complete;
  std::size_t injection_records = 0, origin_records = 0;
  bool without_prompt = false;  // a correct run whose pause prompt was refused: it is not shown
};

const Expected correct_run{};

struct Channel {
  int unit;
  std::string name;
};

Channel channel_of(const std::string& file) {
  if (file == "stdin") return {-4, "CONIN$"};
  if (file == "stdout") return {-1, "CONOUT$"};
  return {file == "p.txt" ? 10 : file == injection_name ? 12 : 13, "{dir}/" + file};
}

// The report of failure `number` on `file`.
Expected reported(int number, const std::string& file, int system_error, Expected::Files files,
                  std::size_t injection_records = 0, std::size_t origin_records = 0) {
  static const std::pair<int, const char*> texts[] = {
      {28, "CLOSE error"},
      {30, "open failure"},
      {38, "error during write"},
      {39, "error during read"},
      {41, "insufficient virtual memory"},
      {47, "write to READONLY file"},
  };
  std::string text;
  for (const auto& [known, message] : texts) {
    if (known == number) text = message;
  }
  if (!file.empty()) {
    const Channel channel = channel_of(file);
    text += ", unit " + std::to_string(channel.unit) + ", file " + channel.name;
  }
  return Expected{text, number, system_error, files, injection_records, origin_records, false};
}

// The report of a processor fault made in place of a call.
Expected faulted(const std::string& outcome, Expected::Files files) {
  if (outcome == "segv") return Expected{"Program Exception - access violation", 157, 0, files, 0, 0, false};
  if (outcome == "stack") return Expected{"Program Exception - stack overflow", 170, 0, files, 0, 0, false};
  return Expected{"Program Exception - integer divide by zero", 164, 0, files, 0, 0, false};
}

// Writes of the output files refused once each file holds the given bytes (max for a file
// whose writes are all taken). Records are written in turn, injection file then origin file:
// the first record that does not fit ends the run, and the report names its file.
Expected refused_writes(const Reference& reference, std::size_t injection_bytes, std::size_t origin_bytes, int error) {
  constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const std::size_t injection_fits =
      injection_bytes == unlimited ? unlimited : reference.injection.records_within(injection_bytes);
  const std::size_t origin_fits = origin_bytes == unlimited ? unlimited : reference.origin.records_within(origin_bytes);
  if (injection_fits <= origin_fits) {
    return reported(38, injection_name, error, Expected::Files::counted, injection_fits, injection_fits);
  }
  return reported(38, origin_name, error, Expected::Files::counted, origin_fits + 1, origin_fits);
}

bool is_fault(const std::string& outcome) { return outcome == "segv" || outcome == "stack" || outcome == "fpe"; }

// The outcomes tried on each kind of call: its errors that can happen, an interruption, which
// must be retried, for transfers a short one, which must be completed, and a processor fault in
// place of each write, cut and close.
std::vector<std::string> outcomes_of(const std::string& kind) {
  if (kind == "open") return {"ENOSPC", "EACCES", "EIO", "EMFILE", "EINTR"};
  if (kind == "read") return {"EIO", "EINTR", "short"};
  if (kind == "write" || kind == "pwrite") return {"ENOSPC", "EFBIG", "EIO", "EINTR", "short", "segv", "stack", "fpe"};
  if (kind == "truncate") return {"EIO", "EFBIG", "EINTR", "segv", "fpe"};
  if (kind == "close") return {"EIO", "ENOSPC", "EINTR", "segv", "stack", "fpe"};
  if (kind == "lock") return {"EWOULDBLOCK", "ENOLCK", "EINTR"};
  if (kind == "thread") return {"EAGAIN"};
  if (kind == "fstat" || kind == "fcntl") return {"EIO", "EBADF"};
  if (kind == "getcwd") return {"ERANGE", "EACCES"};
  if (kind == "spawn") return {"EAGAIN", "ENOMEM"};
  if (kind == "wait") return {"ECHILD", "EINTR"};
  if (kind == "sigaction") return {"EINVAL"};
  return {"ENOMEM"};  // allocate
}

// What failing the k-th call of `kind` on `file` with `outcome` must end with.
Expected expected_of(const Reference& reference, const std::string& kind, const std::string& file, long k,
                     const std::string& outcome) {
  using Files = Expected::Files;
  constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const int error = error_code(outcome);
  // A fault may come while both files are written: wherever it comes, they are left in step.
  // At a close, both are complete by then.
  if (is_fault(outcome)) return faulted(outcome, kind == "close" ? Files::complete : Files::consistent);
  if (outcome == "EINTR" || outcome == "short") return correct_run;
  if (kind == "open") {
    if (outcome == "EACCES") {
      // Refused for writing: connected for reading alone, which the parameter file needs. An
      // output file so connected refuses the pair's first record before either file is
      // touched, so that neither holds this run's records beside an earlier run's.
      if (file == "p.txt") return correct_run;
      return reported(47, file, 0, Files::untouched);
    }
    return reported(30, file, outcome == "EMFILE" ? 0 : error, Files::untouched);
  }
  // What an opened file is, and making its descriptor blocking again: an open failure.
  if (kind == "fstat" || kind == "fcntl") return reported(30, file, error, Files::untouched);
  if (kind == "read") {
    // The pause's read: a reply that cannot be read ends the pause as an empty one does.
    if (file == "stdin" && k == reference.tally.count("read", "stdin")) return correct_run;
    return reported(39, file, error, Files::untouched);
  }
  if (kind == "write" || kind == "pwrite") {
    if (file == "stdout") {
      // One write per console record: the dialogue, the farewell, then the pause prompt,
      // whose refusal the pause ignores.
      const std::string before_farewell = reference.out.substr(0, reference.out.find(" Thank you!"));
      const long farewell = static_cast<long>(std::count(before_farewell.begin(), before_farewell.end(), '\n')) + 1;
      if (k > farewell) return Expected{"", 0, 0, Files::complete, 0, 0, true};
      return reported(38, "stdout", error, k == farewell ? Files::complete : Files::untouched);
    }
    const std::size_t on_file = bytes_before(reference, kind, file, k);
    return refused_writes(reference, file == injection_name ? on_file : unlimited,
                          file == origin_name ? on_file : unlimited, error);
  }
  if (kind == "truncate") {
    // Both files lose their earlier content before either gets a record, the injection file
    // first: a refused cut ends the run with nothing of it written.
    return reported(38, file, error, file == injection_name ? Files::untouched : Files::injection_emptied);
  }
  if (kind == "close") return reported(28, file, 0, Files::complete);
  if (kind == "lock") return reported(30, file, error, Files::untouched);
  // The six columns of the point table come first; the gathered records' storage after them
  // may be refused: the records then go to their files one by one.
  if (kind == "allocate" && k <= 6) return reported(41, "", 0, Files::untouched);
  // Without a writer thread the main thread writes each gathered part itself; a full path that
  // cannot be formed leaves the name as typed; a command at the pause that cannot be started
  // or waited for, or a handler that cannot be installed, changes nothing of the run.
  return correct_run;
}

struct Injection {
  std::string rules;
  Expected expected;
};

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
          injections.push_back(
              {size_limit(kind, "inj*", limit, error), refused_writes(reference, limit, limit, error_code(error))});
        }
      }
    }
  }
  return injections;
}

// Everything that is wrong with the end of one injected run; empty when nothing is.
std::vector<std::string> problems_of(const Reference& reference, const TempDir& dir, const RunResult& run,
                                     const Expected& expected) {
  std::vector<std::string> problems;
  if (run.signal == SIGKILL)
    problems.push_back("still running after " + std::to_string(run_time_limit_seconds) + " s");
  else if (run.signal != 0)
    problems.push_back("ended by signal " + std::to_string(run.signal));
  const CallTally tally = read_call_tally(dir.file(".tally"));
  if (tally.written && (tally.fired.empty() || tally.fired[0] == 0)) problems.push_back("the chosen call was not made");

  if (expected.number == 0) {
    if (!run.err.empty()) problems.push_back("reported " + shown(report_lines_of(dir, run.err)));
  } else {
    const std::string line = report_line(expected.number, expected.report);
    const std::string lines =
        (expected.system_error != 0 ? system_line(expected.system_error) : "") + with_dir(line, dir);
    if (!is_severe_report(run.err, lines))
      problems.push_back("not the one report expected but " + shown(report_lines_of(dir, run.err)));
  }
  if (run.signal == 0 && run.exit_status != expected.number) {
    problems.push_back("exit status " + std::to_string(run.exit_status));
  }

  std::string out = reference.out;
  if (expected.without_prompt) out.erase(out.rfind(pause_prompt));
  if (expected.number == 0 ? run.out != out : out.compare(0, run.out.size(), run.out) != 0) {
    problems.push_back("standard output differs from the clean run's");
  }

  const std::string injection_bytes = dir.read(injection_name), origin_bytes = dir.read(origin_name);
  const FileStanding injection = standing_of(injection_bytes, reference.injection, reference.earlier_injection);
  const FileStanding origin = standing_of(origin_bytes, reference.origin, reference.earlier_origin);
  for (const std::string& problem : pair_problems(injection, origin, "", false)) problems.push_back(problem);
  const std::string counts = std::to_string(injection.records) + " and " + std::to_string(origin.records) + " records";
  switch (expected.files) {
    case Expected::Files::complete:
      if (injection_bytes != reference.injection.bytes || origin_bytes != reference.origin.bytes) {
        problems.push_back("incomplete files: " + counts);
      }
      break;
    case Expected::Files::untouched:
      if (!injection.earlier || !origin.earlier) problems.push_back("the earlier run's files changed: " + counts);
      break;
    case Expected::Files::injection_emptied:
      if (injection.size != 0 || !origin.earlier) problems.push_back("not the injection file alone emptied: " + counts);
      break;
    case Expected::Files::counted:
      if (!injection.new_prefix || !origin.new_prefix || injection.records != expected.injection_records ||
          origin.records != expected.origin_records) {
        problems.push_back("files hold " + counts + ", not " + std::to_string(expected.injection_records) + " and " +
                           std::to_string(expected.origin_records));
      }
      break;
    case Expected::Files::consistent: break;  // what pair_problems checks
  }
  return problems;
}

struct SweepCase {
  const Scenario* scenario;
  const char* kind;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.scenario->name << " " << sweep.kind; }

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EachCallFailedInTurnEndsCleanly) {
  INJGEN_POSIX_ONLY("the system lines of errno codes and POSIX's kinds of call");
  const SweepCase& sweep = GetParam();
  const Reference reference = reference_run(*sweep.scenario);
  ASSERT_TRUE(reference.tally.written);
  const std::vector<Injection> injections = injections_for(reference, sweep.kind);

  std::vector<std::string> failures;
  for (const Injection& injection : injections) {
    TempDir dir;
    prepare_run_directory(dir, *sweep.scenario, reference);
    const RunResult run = run_injgen(dir, sweep_run(dir, *sweep.scenario, injection.rules));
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

// Every kind of call for the typical run and the gathering one; the pause command's own calls
// for the run that has one.
std::vector<SweepCase> sweep_cases() {
  std::vector<SweepCase> cases;
  for (const Scenario* scenario : {&typical, &gathered}) {
    // No lseek: the run cuts and writes its files at explicit offsets and never asks for one.
    for (const char* kind : {"open", "read", "write", "pwrite", "truncate", "close", "lock", "allocate", "thread",
                             "fstat", "fcntl", "getcwd", "sigaction"}) {
      cases.push_back({scenario, kind});
    }
  }
  for (const char* kind : {"spawn", "wait"}) cases.push_back({&paused, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, FaultSweep, ::testing::ValuesIn(sweep_cases()), case_name);

// Each file is cut once, before either gets a record, when it holds an earlier content, and not
// at all when it holds nothing: ext4 writes a file cut to nothing back whole when it is closed,
// which would hold up the end of every run into a new file by the time of that write-back.
TEST(Cuts, OnlyAFileThatHoldsSomethingIsCut) {
  INJGEN_POSIX_ONLY("the size of a file is looked at on POSIX alone");
  const Reference reference = reference_run(typical);
  EXPECT_EQ(reference.tally.count("truncate", injection_name), 1);
  EXPECT_EQ(reference.tally.count("truncate", origin_name), 1);

  // A new injection file, and an origin file left empty.
  TempDir dir;
  prepare_run_directory(dir, typical, reference);
  std::filesystem::remove(dir.file(injection_name));
  dir.write(origin_name, "");
  const RunResult run = run_injgen(dir, sweep_run(dir, typical, ""));
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.read(injection_name), reference.injection.bytes);
  EXPECT_EQ(dir.read(origin_name), reference.origin.bytes);
  const CallTally tally = read_call_tally(dir.file(".tally"));
  ASSERT_TRUE(tally.written);
  EXPECT_EQ(tally.count("truncate", injection_name), 0);
  EXPECT_EQ(tally.count("truncate", origin_name), 0);
}

}  // namespace
}  // namespace e2e
