// Real signals around a real refusal: the origin file on a small file system that fills, the
// injection file on disk, a large run, and control-C, control-BREAK, a hang-up or a request to
// terminate sent at a random moment around the refusal, so that many arrive while it is being
// settled. Whatever the signal meets, the run ends with one report (none for termination
// unless the refusal's came first) and its status, and both files are exact prefixes of the
// complete ones, made of whole records and in step, with no NUL byte.
//
// 100 runs of each signal have the label `long`; the test command runs 3 of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "small_file_system.h"
#include "sweep_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The origin file's file system: about 100,000 records fit, a tenth of the run.
constexpr long origin_room = 12L << 20;
const std::string points = "1000000";

int runs_per_signal() {
  const char* chosen = std::getenv("INJGEN_LONG_TESTS");
  return chosen != nullptr && std::string(chosen) == "1" ? 100 : 3;
}

// A run whose origin file lies on a small file system of its own, reached through a link of
// the name written.
class RunOnASmallFileSystem {
 public:
  RunOnASmallFileSystem() : room_(dir_.file("small"), origin_room) {
    dir_.write("p.txt", typical_parameter_file({{test_support::points_record, points}}));
    if (room_.mounted()) fs::create_symlink(dir_.file("small/" + origin_name), dir_.file(origin_name));
  }
  bool ready() const { return room_.mounted(); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  SmallFileSystem room_;
};

struct Tally {
  int runs = 0, event_reports = 0, refusal_reports = 0, unreported = 0, broken = 0;
  // Ended by the signal (an event report, or none for termination) with the origin file within
  // a gathered part (1 MiB) of its file system's room: the signal came once the refusal had.
  int after_the_refusal = 0;
};

TEST(RealSignals, AroundARealRefusalTheFilesStayInStep) {
  INJGEN_POSIX_ONLY("signals, and a small file system to fill");
  if (!RunOnASmallFileSystem().ready())
    GTEST_SKIP() << "a small file system to fill cannot be mounted here (needs root)";

  TempDir complete;
  complete.write("p.txt", typical_parameter_file({{test_support::points_record, points}}));
  ASSERT_EQ(run_injgen(complete, piped("p.txt\n\n")).exit_status, 0);
  const RunFile injection_clean(complete.read(injection_name)), origin_clean(complete.read(origin_name));

  // How long a run takes from its prompt (the handlers stand by then: a signal before them is
  // the system's to handle) to meeting its refusal and ending: the signals come at any moment
  // of its second half (where the refusal comes), or a little beyond.
  std::vector<double> durations;
  for (int i = 0; i < 3; ++i) {
    RunOnASmallFileSystem run;
    InteractiveRun started(run.dir(), piped(""));
    ASSERT_TRUE(started.read_until(dialogue_head()));
    const Clock::time_point start = Clock::now();
    started.send("p.txt\n\n");
    const RunResult ended = started.finish();
    durations.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    ASSERT_EQ(ended.exit_status, 38) << ended.err;
  }
  std::sort(durations.begin(), durations.end());
  const double duration = durations[1];

  struct Signal {
    int number;
    const char* name;
  };
  const Signal signals[] = {{SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}, {SIGHUP, "SIGHUP"}, {SIGTERM, "SIGTERM"}};
  std::mt19937 random(20260117);
  std::uniform_real_distribution<double> moment(0.5 * duration, 1.1 * duration);
  std::vector<std::string> failures;
  for (const Signal& signal : signals) {
    Tally tally;
    for (int i = 0; i < runs_per_signal(); ++i) {
      RunOnASmallFileSystem run;
      const TempDir& dir = run.dir();
      RunResult ended;
      {
        InteractiveRun started(dir, piped(""));
        if (!started.read_until(dialogue_head())) {
          failures.push_back(std::string(signal.name) + " run " + std::to_string(i) + ": no prompt");
          continue;
        }
        started.send("p.txt\n\n");
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        started.signal(signal.number);
        ended = started.finish();
      }
      ++tally.runs;
      std::vector<std::string> problems;
      const std::vector<std::string> lines = report_lines_of(dir, ended.err);
      const bool event = ended.err == event_report_line(signal.number == SIGINT    ? "control-C"
                                                        : signal.number == SIGQUIT ? "control-BREAK"
                                                                                   : "window-CLOSE");
      const bool refusal =
          lines.size() == 2 && lines[1].rfind("kavrel: severe (38): error during write, unit 1", 0) == 0;
      if (event) ++tally.event_reports;
      if (refusal) ++tally.refusal_reports;
      if (ended.err.empty()) ++tally.unreported;
      if (!event && !refusal && !(ended.err.empty() && signal.number == SIGTERM))
        problems.push_back("reports " + shown(lines));
      // A request to terminate after the refusal's report ends the run with that report's status.
      if (ended.signal != 0 && !(ended.signal == SIGTERM && signal.number == SIGTERM && ended.err.empty())) {
        problems.push_back("ended by signal " + std::to_string(ended.signal));
      }
      const long long event_status = signal.number == SIGINT ? interrupted_status() : signal.number == SIGQUIT ? 1 : 2;
      if (ended.signal == 0 && ended.exit_status != (event ? event_status : 38)) {
        problems.push_back("exit status " + std::to_string(ended.exit_status));
      }
      const std::string injection_bytes = dir.read(injection_name), origin_bytes = dir.read(origin_name);
      if (injection_bytes.find('\0') != std::string::npos || origin_bytes.find('\0') != std::string::npos) {
        problems.push_back("NUL bytes in a file");
      }
      const FileStanding injection = standing_of(injection_bytes, injection_clean, "");
      const FileStanding origin = standing_of(origin_bytes, origin_clean, "");
      for (const std::string& problem : pair_problems(injection, origin, "", false)) problems.push_back(problem);
      if (refusal && lines[1].find("unit 13") != std::string::npos && injection.records != origin.records + 1) {
        problems.push_back("unit 13 reported, files hold " + std::to_string(injection.records) + " and " +
                           std::to_string(origin.records) + " records");
      }
      if ((event || ended.err.empty()) && origin_bytes.size() + (1 << 20) > static_cast<std::size_t>(origin_room)) {
        ++tally.after_the_refusal;
      }
      if (!problems.empty()) {
        ++tally.broken;
        std::string line = std::string(signal.name) + " run " + std::to_string(i) + ":";
        for (const std::string& problem : problems) line += " " + problem + ";";
        failures.push_back(line);
      }
    }
    std::cout << "[ signals  ] " << signal.name << ": " << tally.runs << " runs " << 0.5 * duration * 1000 << " to "
              << 1.1 * duration * 1000 << " ms of the prompt's reply, " << tally.event_reports << " event reports, "
              << tally.refusal_reports << " refusal reports, " << tally.unreported << " without a report; "
              << tally.after_the_refusal << " ended by the signal once the refusal had come; " << tally.broken
              << " broken\n";
  }
  std::string listed;
  for (const std::string& failure : failures) listed += failure + "\n";
  EXPECT_TRUE(failures.empty()) << listed;
}

}  // namespace
}  // namespace e2e
