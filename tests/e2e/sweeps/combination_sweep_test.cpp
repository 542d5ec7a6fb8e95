// A refusal that meets a second event: for a refusal of each write of each output file, every
// later call of the run (the completing writes, the cuts, the closes, the report's write to the
// error stream) is failed in turn with each error that matters, and has a console event, a
// termination request and a processor fault put at it, over an earlier run's files.
//
// Which thread makes a later call, and how many writes a file's writer has made before the
// settling stops it, varies from run to run: a rule may name a call that a run does not make,
// and that run is then the refusal alone. Whatever happens, every run must end within its time
// limit with one report (none for a termination request; a failing close may add its own),
// the exit status of that report, standard output a prefix of the clean run's, both files
// exact prefixes of the clean ones made of whole records and in step (the origin file holding
// as many records as the injection file, or one fewer) and never this run's records beside an
// earlier run's. A cut that fails is reported; only the file it names may end inside a record
// or out of step. After a refusal reported alone, the report names the file on which
// record-by-record writing meets it first: the injection file when both hold as many records.
//
// The full sweep (several thousand runs) has the label `long`; the test command runs a sample
// of it drawn with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "call_tally.h"
#include "injgen_runner.h"
#include "report_checks.h"
#include "sweep_support.h"

namespace e2e {
namespace {

// A sample of this many runs of each of the four sweeps, in the test command; all of them with
// INJGEN_LONG_TESTS=1.
constexpr std::size_t sampled_runs = windows_target ? 24 : 120;
constexpr unsigned sample_seed = 20260115;

bool full_sweep() {
  const char* chosen = std::getenv("INJGEN_LONG_TESTS");
  return chosen != nullptr && std::string(chosen) == "1";
}

// A refusal of the k-th write of `file`: the whole write refused, or the file full halfway
// through it.
struct Refusal {
  std::string rules;
  std::string file;
  long k;
};

std::vector<Refusal> refusals_of(const Reference& reference, const std::string& file) {
  std::vector<Refusal> refusals;
  const std::vector<std::size_t> sizes = reference.tally.sizes("pwrite", file);
  for (long k = 1; k <= static_cast<long>(sizes.size()); ++k) {
    refusals.push_back({rule("pwrite", file, k, "ENOSPC"), file, k});
    const std::size_t size = sizes[static_cast<std::size_t>(k - 1)];
    const std::size_t limit = bytes_before(reference, "pwrite", file, k) + (size > 1 ? size / 2 : size);
    refusals.push_back({size_limit("pwrite", file, limit, "ENOSPC"), file, k});
  }
  return refusals;
}

// A call that a run with `refusal` made after the refused write: the n-th of its kind on its
// file.
struct LaterCall {
  std::string kind, file;
  long n;
};

std::vector<LaterCall> later_calls(const CallTally& tally, const Refusal& refusal) {
  std::vector<LaterCall> later;
  std::map<std::string, long> made;  // "kind file" -> calls so far
  bool refused = false;
  for (const auto& [call, bytes] : tally.call_sizes) {
    const long n = ++made[call];
    const std::size_t blank = call.find(' ');
    const std::string kind = call.substr(0, blank), file = call.substr(blank + 1);
    if (!refused) {
      refused = kind == "pwrite" && file == refusal.file && n == refusal.k;
      continue;
    }
    const bool output = file == injection_name || file == origin_name;
    const bool file_call = (kind == "pwrite" || kind == "truncate" || kind == "close") && (output || file == "p.txt");
    if (file_call || (kind == "write" && file == "stderr")) later.push_back({kind, file, n});
  }
  return later;
}

// The errors that matter for a later call of `kind`; then the events and faults put at every
// one. Wine ends a thread whose stack overflows before any handler runs (see the README).
std::vector<std::string> outcomes_at(const std::string& kind) {
  std::vector<std::string> outcomes;
  if (kind == "pwrite") outcomes = {"ENOSPC", "EIO"};
  if (kind == "truncate") outcomes = {"EIO", "EFBIG"};
  if (kind == "close") outcomes = {"EIO"};
  if (kind == "write") outcomes = {"EIO", "EPIPE"};
  for (const char* more : {"INT", "QUIT", "HUP", "TERM", "segv", "fpe"}) outcomes.push_back(more);
  if (!windows_target) outcomes.push_back("stack");
  return outcomes;
}

struct Combination {
  std::string rules;
  LaterCall second;
  std::string outcome;
};

// One numbered line of an error stream.
struct ReportLine {
  int number = 0;
  bool severe = false;
  int unit = 0;  // 0 when it names none
};

// A report line may follow a system line without a line end of its own: "FormatMessage failed
// for sysmem message number N", where the platform has no text for a code.
std::vector<ReportLine> numbered_lines(const std::vector<std::string>& lines) {
  std::vector<ReportLine> numbered;
  for (const std::string& line : lines) {
    for (const std::string tag : {"kavrel: severe (", "kavrel: error ("}) {
      const std::size_t at = line.find(tag);
      if (at == std::string::npos) continue;
      ReportLine report;
      report.severe = tag.find("severe") != std::string::npos;
      report.number = std::atoi(line.c_str() + at + tag.size());
      if (const std::size_t unit = line.find(", unit ", at); unit != std::string::npos) {
        report.unit = std::atoi(line.c_str() + unit + 7);
      }
      numbered.push_back(report);
    }
  }
  return numbered;
}

bool is_fault_number(int number) { return number == 157 || number == 164 || number == 170; }

// The exit status of a console event's report on the platform under test: control-C before the
// closing pause, control-BREAK, window-CLOSE.
std::vector<long long> event_statuses() { return {interrupted_status(), 1, 2}; }

std::vector<std::string> problems_of(const Reference& reference, const TempDir& dir, const RunResult& run,
                                     const Combination& combination) {
  std::vector<std::string> problems;
  const bool terminated = combination.outcome == "TERM";
  const bool report_lost = combination.second.file == "stderr" && combination.outcome[0] == 'E';
  const bool cut_failed = combination.second.kind == "truncate" && combination.outcome[0] == 'E';
  const std::vector<ReportLine> reports = numbered_lines(report_lines_of(dir, run.err));
  if (run.signal == SIGKILL)
    problems.push_back("still running after " + std::to_string(run_time_limit_seconds) + " s");
  else if (run.signal != 0 && !(terminated && run.signal == SIGTERM && reports.empty()))
    problems.push_back("ended by signal " + std::to_string(run.signal));

  const std::string all = shown(report_lines_of(dir, run.err));
  // One report; a failing close after a report adds its own, and so may a cut that fails while
  // a fault's handler finishes the files. After a console event such a cut is the one report.
  const bool second_allowed =
      reports.size() == 2 && reports[1].severe &&
      (reports[1].number == 28 || (reports[1].number == 38 && is_fault_number(reports[0].number)));
  if (reports.size() > 2 || (reports.size() == 2 && !second_allowed)) problems.push_back("reports " + all);
  if (reports.empty() && !terminated && !report_lost) problems.push_back("no report");

  // The status the reports give; a request to terminate that nothing was reported before ends
  // the run as it would have ended it (on Windows with the status of the system's own handler).
  const bool ended_as_requested =
      terminated && reports.empty() && windows_target && run.exit_status == interrupted_status();
  if (run.signal == 0 && !reports.empty() && !ended_as_requested) {
    const ReportLine& last_severe = reports.size() == 2 && reports[1].number == 28 ? reports[1] : reports[0];
    if (last_severe.severe) {
      if (run.exit_status != severe_status(last_severe.number))
        problems.push_back("exit status " + std::to_string(run.exit_status) + " after " + all);
    } else {
      const std::vector<long long> statuses = event_statuses();
      bool known = false;
      for (long long status : statuses) known = known || run.exit_status == status;
      if (!known) problems.push_back("exit status " + std::to_string(run.exit_status) + " after " + all);
    }
  }
  if (run.signal == 0 && reports.empty() && !ended_as_requested && run.exit_status != severe_status(38)) {
    problems.push_back("exit status " + std::to_string(run.exit_status) + " without a report");
  }
  if (reference.out.compare(0, run.out.size(), run.out) != 0)
    problems.push_back("standard output differs from the clean run's");

  const FileStanding injection =
      standing_of(dir.read(injection_name), reference.injection, reference.earlier_injection);
  const FileStanding origin = standing_of(dir.read(origin_name), reference.origin, reference.earlier_origin);
  // A failed cut is reported on its file, which may then end inside a record or out of step.
  std::string torn_allowed;
  if (cut_failed && !reports.empty() && reports[0].number == 38) {
    torn_allowed = reports[0].unit == 12 ? injection_name : reports[0].unit == 13 ? origin_name : "";
  }
  for (const std::string& problem : pair_problems(injection, origin, torn_allowed, !torn_allowed.empty())) {
    problems.push_back(problem);
  }
  // A refusal reported alone names the file record-by-record writing meets it on first.
  if (reports.size() == 1 && reports[0].number == 38 && torn_allowed.empty() && injection.new_prefix &&
      origin.new_prefix) {
    const bool in_step_on_injection = injection.records == origin.records;
    if (reports[0].unit == 12 && !in_step_on_injection)
      problems.push_back("unit 12 reported, files " + std::to_string(injection.records) + " and " +
                         std::to_string(origin.records));
    if (reports[0].unit == 13 && injection.records != origin.records + 1)
      problems.push_back("unit 13 reported, files " + std::to_string(injection.records) + " and " +
                         std::to_string(origin.records));
  }
  return problems;
}

struct SweepCase {
  const Scenario* scenario;
  const std::string* refused_file;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.scenario->name << " " << *sweep.refused_file; }

class CombinationSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CombinationSweep, ASecondEventWhileARefusalIsSettledEndsCleanly) {
  const SweepCase& sweep = GetParam();
  const Reference reference = reference_run(*sweep.scenario);
  ASSERT_TRUE(reference.tally.written);

  // Every combination: each refusal's run tells which calls come after the refused write.
  std::vector<Combination> combinations;
  for (const Refusal& refusal : refusals_of(reference, *sweep.refused_file)) {
    TempDir dir;
    prepare_run_directory(dir, *sweep.scenario, reference);
    run_injgen(dir, sweep_run(dir, *sweep.scenario, refusal.rules));
    for (const LaterCall& later : later_calls(read_call_tally(dir.file(".tally")), refusal)) {
      for (const std::string& outcome : outcomes_at(later.kind)) {
        combinations.push_back({refusal.rules + "," + rule(later.kind, later.file, later.n, outcome), later, outcome});
      }
    }
  }
  ASSERT_FALSE(combinations.empty());
  std::vector<Combination> chosen = combinations;
  if (!full_sweep() && chosen.size() > sampled_runs) {
    std::mt19937 random(sample_seed);
    std::shuffle(chosen.begin(), chosen.end(), random);
    chosen.resize(sampled_runs);
  }

  std::vector<std::string> failures;
  std::size_t met = 0;
  for (const Combination& combination : chosen) {
    TempDir dir;
    prepare_run_directory(dir, *sweep.scenario, reference);
    const RunResult run = run_injgen(dir, sweep_run(dir, *sweep.scenario, combination.rules));
    const CallTally tally = read_call_tally(dir.file(".tally"));
    if (!tally.written || (tally.fired.size() == 2 && tally.fired[1] != 0)) ++met;
    std::string line = combination.rules + ":";
    for (const std::string& problem : problems_of(reference, dir, run, combination)) line += " " + problem + ";";
    if (line.back() == ';') failures.push_back(line);
  }
  std::cout << "[ sweep    ] " << chosen.size() << " of " << combinations.size()
            << " combinations run, the second event met in " << met << ", " << failures.size() << " failing\n";
  RecordProperty("combined_runs", static_cast<int>(chosen.size()));
  std::string listed;
  for (const std::string& failure : failures) listed += failure + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << chosen.size() << " combined runs fail:\n" << listed;
}

std::string case_name(const ::testing::TestParamInfo<SweepCase>& info) {
  return std::string(info.param.scenario->name) + "_" +
         (*info.param.refused_file == injection_name ? "injection" : "origin");
}

INSTANTIATE_TEST_SUITE_P(Refusals, CombinationSweep,
                         ::testing::Values(SweepCase{&typical, &injection_name}, SweepCase{&typical, &origin_name},
                                           SweepCase{&gathered, &injection_name}, SweepCase{&gathered, &origin_name}),
                         case_name);

}  // namespace
}  // namespace e2e
