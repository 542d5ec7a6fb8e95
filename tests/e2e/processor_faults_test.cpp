// Processor faults: the numbered Program Exception reports, with the call chain of the fault,
// and the end of the run that follows them.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

const std::string typical_parameters = typical_parameter_file();

// Real faults in the test build, raised in place of the third write: the console holds the
// two banner records written before it, and the table starts in the program's own frame.
TEST(ProcessorFaults, FaultsInTheRunAreReportedFromTheFaultingFrame) {
  struct Case {
    const char* fault;
    int number;
    std::string text;
    bool full_table = false;
  };
  const Case cases[] = {
      {"segv", 157, "access violation"},
      // Unbounded recursion: far more frames than the table's 20 rows.
      {"stack", 170, "stack overflow", true},
      {"fpe", 164, "integer divide by zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDir dir;
    dir.write("p.txt", typical_parameters);
    const RunResult run =
        run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), std::string("INJGEN_TEST_FAIL=write@3:") + c.fault));
    CallChainTable table;
    EXPECT_TRUE(is_severe_report(
        run.err, "kavrel: severe (" + std::to_string(c.number) + "): Program Exception - " + c.text + "\r\r\n", &table));
    ASSERT_FALSE(table.modules.empty());
    EXPECT_EQ(table.modules[0], "injgen_test_hooks");
    EXPECT_FALSE(table.terminated_abnormally);
    if (c.full_table) {
      EXPECT_EQ(table.modules.size(), 20u);
    }
    EXPECT_EQ(run.out,
              " This program will create a file containing injection points\r\n"
              " for Fluent.  The user specifies the number of points desired\r\n");
    EXPECT_EQ(run.exit_status, c.number);
  }
}

std::string hex_and_decimal(int code) {
  std::ostringstream text;
  text << "0x" << std::hex << code << " (" << std::dec << code << ")";
  return text.str();
}

// Fault signals sent to the shipped program at the closing pause: each is its numbered
// report with a table, then the run end closes both complete files.
TEST(ProcessorFaults, EveryFaultSignalHasItsNumber) {
  struct Case {
    int signal;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {SIGSEGV, 157, "access violation"},
      {SIGTRAP, 159, "breakpoint"},
      {SIGFPE, 164, "integer divide by zero"},
      {SIGBUS, 167, "in page error"},
      {SIGILL, 168, "illegal instruction"},
      // A kind without a number of its own shows the low 16 bits of its code, the signal.
      {SIGSYS, 172, "exception code = " + hex_and_decimal(SIGSYS)},
  };
  std::string reference_injection, reference_origin;
  {
    TempDir dir;
    dir.write("p.txt", typical_parameters);
    ASSERT_EQ(run_injgen(dir, piped("p.txt\n\n")).exit_status, 0);
    reference_injection = dir.read("inj.dat");
    reference_origin = dir.read("inj_origin.dat");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    TempDir dir;
    dir.write("p.txt", typical_parameters);
    InteractiveRun run(dir, piped("p.txt\n"));
    ASSERT_TRUE(run.read_until(pause_prompt)) << run.out();
    run.signal(c.signal);
    const RunResult ended = run.finish();
    EXPECT_TRUE(is_severe_report(
        ended.err, "kavrel: severe (" + std::to_string(c.number) + "): Program Exception - " + c.text + "\r\r\n"));
    EXPECT_EQ(ended.exit_status, c.number);
    EXPECT_EQ(dir.read("inj.dat"), reference_injection);
    EXPECT_EQ(dir.read("inj_origin.dat"), reference_origin);
  }
}

}  // namespace
}  // namespace e2e
