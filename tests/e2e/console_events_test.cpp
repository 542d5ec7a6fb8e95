// Console events (control-C, control-BREAK, window-CLOSE as SIGINT, SIGQUIT, SIGHUP) and
// termination requests: the report, what the files hold and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

std::string parameters(const std::string& points) {
  return typical_parameter_file({{test_support::points_record, points}});
}

struct Event {
  int signal;
  std::string name;
  long long status_before_the_pause;
  long long status_at_the_pause;
};

// Only control-C tells apart an interrupted run (130 on POSIX, as for any command cut off by
// it; STATUS_CONTROL_C_EXIT on Windows) from one whose work was complete when it came (0, at
// the closing pause). Under wine only SIGINT stands for an event: control-C.
std::vector<Event> events() {
  std::vector<Event> all = {{SIGINT, "control-C", interrupted_status(), 0}};
  if (!windows_target) {
    all.push_back({SIGQUIT, "control-BREAK", 1, 1});
    all.push_back({SIGHUP, "window-CLOSE", 2, 2});
  }
  return all;
}

TEST(ConsoleEvents, AtTheClosingPauseTheFilesAreCompleteAndClosed) {
  std::string injection, origin;
  {
    TempDir dir;
    dir.write("p.txt", parameters("100"));
    ASSERT_EQ(run_injgen(dir, piped("p.txt\n\n")).exit_status, 0);
    injection = dir.read("inj.dat");
    origin = dir.read("inj_origin.dat");
  }
  for (const Event& event : events()) {
    SCOPED_TRACE(event.name);
    TempDir dir;
    dir.write("p.txt", parameters("100"));
    InteractiveRun run(dir, piped("p.txt\n"));
    ASSERT_TRUE(run.read_until(pause_prompt)) << run.out();
    run.signal(event.signal);
    EXPECT_TRUE(run.read_to_end());
    const RunResult ended = run.finish();
    // No call-chain table: the report line alone.
    EXPECT_EQ(ended.err, event_report_line(event.name));
    EXPECT_EQ(ended.exit_status, event.status_at_the_pause);
    EXPECT_EQ(dir.read("inj.dat"), injection);
    EXPECT_EQ(dir.read("inj_origin.dat"), origin);
  }
}

TEST(ConsoleEvents, WhileTheRunWaitsForTheParameterFileName) {
  for (const Event& event : events()) {
    SCOPED_TRACE(event.name);
    TempDir dir;
    InteractiveRun run(dir, piped(""));
    ASSERT_TRUE(run.read_until(dialogue_head())) << run.out();
    run.signal(event.signal);
    EXPECT_TRUE(run.read_to_end());
    const RunResult ended = run.finish();
    EXPECT_EQ(ended.err, event_report_line(event.name));
    EXPECT_EQ(ended.out, dialogue_head());
    EXPECT_EQ(ended.exit_status, event.status_before_the_pause);
  }
}

// A run started to ignore an event (nohup, a job started in the background) keeps ignoring
// it: the pause goes on and the run ends normally.
TEST(ConsoleEvents, EventsIgnoredFromTheStartStayIgnored) {
  INJGEN_POSIX_ONLY("signals ignored from the start");
  for (const Event& event : events()) {
    SCOPED_TRACE(event.name);
    TempDir dir;
    dir.write("p.txt", parameters("100"));
    RunOptions options = piped("p.txt\n");
    options.ignored_signals = {event.signal};
    InteractiveRun run(dir, options);
    ASSERT_TRUE(run.read_until(pause_prompt)) << run.out();
    run.signal(event.signal);
    run.send("\n");
    const RunResult ended = run.finish();
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.exit_status, 0);
  }
}

// The number of whole records in `file` (a header and point records), or -1 when it holds
// anything else, such as a record cut short.
long whole_records(const std::string& file) {
  long records = 0;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) return -1;
    const std::size_t length = end - at;
    if (records == 0 ? file.compare(at, 2, "( ") != 0 : length != 124) return -1;
    records++;
    at = end + 2;
  }
  return records;
}

// An event or a termination request while the files are written, and the cut of the
// injection file refused while the handler finishes the files, which leaves that file longer
// than it should be: the run's one report names it, and the run ends with that report's
// status. Before, an event's report came first and this one after it (with control-C's
// status), and a termination request ended the run by its signal after this report.
TEST(ConsoleEvents, ACutRefusedWhileTheFilesAreFinishedIsTheOneReport) {
  for (const char* event : {"INT", "QUIT", "HUP", "TERM"}) {
    for (int run_number = 0; run_number < 5; ++run_number) {
      SCOPED_TRACE(std::string(event) + " run " + std::to_string(run_number));
      TempDir dir;
      dir.write("p.txt", parameters("60000"));
      // Earlier content, so that the first cut is the one that empties both files.
      dir.write("inj.dat", "former content\r\n");
      dir.write("inj_origin.dat", "former content\r\n");
      // Without writer threads the main thread writes the gathered parts itself, and the event
      // comes before its fifth write of the injection file: on Windows, where events come on a
      // thread of their own, one sent from a writer could come only after the run had ended.
      const RunResult run =
          run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), "INJGEN_TEST_FAIL=thread@1+:EAGAIN,pwrite/inj.dat@5:" +
                                                                  std::string(event) + ",truncate/inj.dat@2:EIO"));
      EXPECT_TRUE(is_severe_report(
          run.err, system_line(EIO, "I/O device error.") +
                       with_dir("kavrel: severe (38): error during write, unit 12, file {dir}/inj.dat\r\r\n", dir)));
      EXPECT_EQ(run.exit_status, severe_status(38));
      EXPECT_EQ(run.signal, 0);
      EXPECT_GT(whole_records(dir.read("inj_origin.dat")), 1);
    }
  }
}

// The injection file is a FIFO that the test does not drain: the run blocks in the middle of
// a write to it, while the origin file, a disk file, has gathered the records before that
// point without handing them over yet.
class BlockedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    INJGEN_POSIX_ONLY("a FIFO as the injection file");
    dir_.write("p.txt", parameters("100000"));
    ASSERT_EQ(::mkfifo(dir_.file("inj.dat").c_str(), 0644), 0);
    reader_ = ::open(dir_.file("inj.dat").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
  }
  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
  }

  // Waits until the FIFO holds more than half its buffer, then sends `signal_number`.
  RunResult interrupt_while_blocked(int signal_number) {
    InteractiveRun run(dir_, piped("p.txt\n"));
    // A guard against a hanging suite, not a timing.
    for (int waited_ms = 0; waited_ms < 60000 && held() < 32768; waited_ms += 10) ::usleep(10000);
    EXPECT_GE(held(), 32768);
    run.signal(signal_number);
    EXPECT_TRUE(run.read_to_end());
    return run.finish();
  }

  std::string fifo_content() {
    std::string content;
    char buffer[65536];
    for (ssize_t got; (got = ::read(reader_, buffer, sizeof buffer)) > 0;)
      content.append(buffer, static_cast<std::size_t>(got));
    return content;
  }

  TempDir dir_;

 private:
  int held() const {
    int bytes = 0;
    ::ioctl(reader_, FIONREAD, &bytes);
    return bytes;
  }

  int reader_ = -1;
};

// The origin file is handed its gathered records and closed; the file in the middle of the
// transfer is left alone. Both hold whole records only, as many as the run had completed.
TEST_F(BlockedRun, ControlCDuringTheRunEndsWithTheInterruptedStatus) {
  const RunResult ended = interrupt_while_blocked(SIGINT);
  EXPECT_EQ(ended.err, event_report_line("control-C"));
  EXPECT_EQ(ended.exit_status, interrupted_status());
  const long injection = whole_records(fifo_content());
  const long origin = whole_records(dir_.read("inj_origin.dat"));
  EXPECT_GT(injection, 100);
  EXPECT_LE(std::labs(injection - origin), 1) << injection << " and " << origin;
}

// No report; the completed records are in the origin file, and the process ends as SIGTERM
// ends it.
TEST_F(BlockedRun, TerminationRequestLeavesEveryCompletedRecord) {
  const RunResult ended = interrupt_while_blocked(SIGTERM);
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(ended.signal, SIGTERM);
  const long injection = whole_records(fifo_content());
  const long origin = whole_records(dir_.read("inj_origin.dat"));
  EXPECT_GT(injection, 100);
  EXPECT_LE(std::labs(injection - origin), 1) << injection << " and " << origin;
}

}  // namespace
}  // namespace e2e
