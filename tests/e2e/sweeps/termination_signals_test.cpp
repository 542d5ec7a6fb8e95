// The signals that end a program by default and mean nothing else to this one, which batch
// schedulers and limits send to end a run (a CPU-time limit, the user signals, the timers, a
// power failure), sent at random moments of a large run, in the dialogue and in a scripted run:
// each is a request to terminate, as SIGTERM is. The run ends by that signal with no report
// (a scripted run with its one line, "injgen: ended by SIGUSR1; ..."), and both files are
// exact prefixes of the complete ones, made of whole records and in step; a scripted run's
// are complete or absent, with no temporary left. Before, each ended the run at once: both
// files cut inside a record, the origin file up to hundreds of records ahead of the other.
//
// 40 runs of each signal in each mode have the label `long`; the test command runs 2 of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "sweep_support.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::string points = "300000";

int runs_per_signal() {
  const char* chosen = std::getenv("INJGEN_LONG_TESTS");
  return chosen != nullptr && std::string(chosen) == "1" ? 40 : 2;
}

struct Mode {
  const char* name;
  std::vector<std::string> arguments;  // none: the dialogue
};

// Started and, in the dialogue, given the parameter file's name; the clock starts there. The
// dialogue then waits at its closing pause: standard input stays open until the run ends.
class StartedRun {
 public:
  StartedRun(const TempDir& dir, const Mode& mode) : run_(dir, options_of(mode)) {
    if (mode.arguments.empty()) {
      ready_ = run_.read_until(dialogue_head());
      run_.send("p.txt\n");
    }
    start_ = Clock::now();
  }
  bool ready() const { return ready_; }
  Clock::time_point start() const { return start_; }
  InteractiveRun& run() { return run_; }

 private:
  static RunOptions options_of(const Mode& mode) {
    RunOptions options = piped("");
    options.arguments = mode.arguments;
    options.time_limit_seconds = run_time_limit_seconds;
    return options;
  }
  InteractiveRun run_;
  bool ready_ = true;
  Clock::time_point start_;
};

// The lines of a run's standard error but the warnings about what complete files hold, without
// their line ends.
std::vector<std::string> lines_but_warnings(const std::string& err) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = std::min(err.find('\n', start), err.size());
    std::string line = err.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("injgen: warning: ", 0) != 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(TerminationSignals, AtRandomMomentsTheFilesStayWholeAndInStep) {
  INJGEN_POSIX_ONLY("signals");
  const Mode modes[] = {{"dialogue", {}}, {"scripted", {"-q", "p.txt"}}};
  struct Signal {
    int number;
    const char* name;
  };
  const Signal signals[] = {{SIGXCPU, "SIGXCPU"},     {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"},
                            {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGPWR, "SIGPWR"}};

  TempDir complete;
  complete.write("p.txt", typical_parameter_file({{test_support::points_record, points}}));
  ASSERT_EQ(run_injgen(complete, piped("p.txt\n\n")).exit_status, 0);
  const RunFile injection_clean(complete.read(injection_name)), origin_clean(complete.read(origin_name));

  std::mt19937 random(20260203);
  std::vector<std::string> failures;
  for (const Mode& mode : modes) {
    // How long a run takes to write its files: the signals come at any moment of that, or a
    // little beyond (the dialogue then waits at its pause, a scripted run has ended).
    std::vector<double> durations;
    for (int i = 0; i < 3; ++i) {
      TempDir dir;
      dir.write("p.txt", typical_parameter_file({{test_support::points_record, points}}));
      StartedRun started(dir, mode);
      ASSERT_TRUE(started.ready());
      if (mode.arguments.empty()) {
        ASSERT_TRUE(started.run().read_until(pause_prompt));
        durations.push_back(std::chrono::duration<double>(Clock::now() - started.start()).count());
        started.run().send("\n");
        ASSERT_EQ(started.run().finish().exit_status, 0);
      } else {
        ASSERT_EQ(started.run().finish().exit_status, 0);
        durations.push_back(std::chrono::duration<double>(Clock::now() - started.start()).count());
      }
    }
    std::sort(durations.begin(), durations.end());
    std::uniform_real_distribution<double> moment(0.05 * durations[1], 1.1 * durations[1]);

    for (const Signal& signal : signals) {
      int runs = 0, torn = 0, by_the_signal = 0, complete_files = 0;
      for (int i = 0; i < runs_per_signal(); ++i) {
        TempDir dir;
        dir.write("p.txt", typical_parameter_file({{test_support::points_record, points}}));
        RunResult ended;
        {
          StartedRun started(dir, mode);
          if (!started.ready()) {
            failures.push_back(std::string(mode.name) + " " + signal.name + " run " + std::to_string(i) +
                               ": no prompt");
            continue;
          }
          std::this_thread::sleep_until(started.start() + std::chrono::duration<double>(moment(random)));
          started.run().signal(signal.number);
          ended = started.run().finish();
        }
        ++runs;
        std::vector<std::string> problems;
        // A scripted run that was over before the signal came ends as it always does.
        const bool scripted = !mode.arguments.empty();
        const bool ended_first = scripted && ended.signal == 0 && ended.exit_status == 0;
        if (ended.signal == signal.number) ++by_the_signal;
        if (ended.signal != signal.number && !ended_first) {
          problems.push_back("ended with status " + std::to_string(ended.exit_status) + ", signal " +
                             std::to_string(ended.signal));
        }
        const std::vector<std::string> lines = lines_but_warnings(ended.err);
        const bool said_so =
            lines.size() == 1 && lines[0].rfind("injgen: ended by " + std::string(signal.name) + ";", 0) == 0;
        if (!lines.empty() && !(scripted && ended.signal == signal.number && said_so))
          problems.push_back("standard error " + shown(lines));
        const FileStanding injection = standing_of(dir.read(injection_name), injection_clean, "");
        const FileStanding origin = standing_of(dir.read(origin_name), origin_clean, "");
        const bool complete =
            injection.size == injection_clean.bytes.size() && origin.size == origin_clean.bytes.size();
        if (complete) ++complete_files;
        if (ended_first && !complete) problems.push_back("status 0 with files cut short");
        for (const std::string& problem : pair_problems(injection, origin, "", false)) problems.push_back(problem);
        // A scripted run replaces its files whole, and leaves no temporary behind.
        if (scripted && !complete && (injection.size != 0 || origin.size != 0))
          problems.push_back("files neither complete nor absent");
        for (const std::string& name : dir.listing()) {
          if (name.find(".injgen-tmp") != std::string::npos) problems.push_back("a temporary left: " + name);
        }
        if (!problems.empty()) {
          ++torn;
          std::string line = std::string(mode.name) + " " + signal.name + " run " + std::to_string(i) + ":";
          for (const std::string& problem : problems) line += " " + problem + ";";
          failures.push_back(line);
        }
      }
      std::cout << "[ signals  ] " << mode.name << " " << signal.name << ": " << runs << " runs, " << by_the_signal
                << " ended by the signal, " << complete_files << " with both files complete; " << torn << " broken\n";
    }
  }
  std::string listed;
  for (const std::string& failure : failures) listed += failure + "\n";
  EXPECT_TRUE(failures.empty()) << listed;
}

}  // namespace
}  // namespace e2e
