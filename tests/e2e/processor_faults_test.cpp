// Processor faults: the numbered Program Exception reports, with the call chain of the fault,
// and the end of the run that follows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

const std::string typical_parameters = typical_parameter_file();

struct RealFault {
  const char* fault;
  int number;
  std::string text;
};

// A real fault in the test build, raised in place of the third write: the console holds the
// two banner records written before it, and the table starts in the program's own frame.
void expect_fault_report(const RealFault& c, CallChainTable& table) {
  TempDir dir;
  dir.write("p.txt", typical_parameters);
  const RunResult run =
      run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), std::string("INJGEN_TEST_FAIL=write@3:") + c.fault));
  EXPECT_TRUE(is_severe_report(run.err, report_line(c.number, "Program Exception - " + c.text), &table));
  ASSERT_FALSE(table.modules.empty());
  EXPECT_EQ(table.modules[0], program_module("injgen_test_hooks"));
  EXPECT_FALSE(table.terminated_abnormally);
  EXPECT_EQ(run.out,
            " This program will create a file containing injection points\r\n"
            " for Fluent.  The user specifies the number of points desired\r\n");
  EXPECT_EQ(run.exit_status, severe_status(c.number));
}

TEST(ProcessorFaults, FaultsInTheRunAreReportedFromTheFaultingFrame) {
  const RealFault cases[] = {
      {"segv", 157, "access violation"},
      {"fpe", 164, "integer divide by zero"},
  };
  for (const RealFault& c : cases) {
    SCOPED_TRACE(c.fault);
    CallChainTable table;
    expect_fault_report(c, table);
  }
}

// Under wine a stack that overflows ends its thread before any handler of the program runs:
// wine keeps back none of the stack that SetThreadStackGuarantee asks for.
TEST(ProcessorFaults, StackOverflowIsReportedWithAFullTable) {
  INJGEN_NOT_UNDER_WINE("wine ends a thread whose stack overflows before any handler of the program runs");
  CallChainTable table;
  expect_fault_report({"stack", 170, "stack overflow"}, table);
  // Unbounded recursion: far more frames than the table's 20 rows.
  EXPECT_EQ(table.modules.size(), 20u);
}

// Whole records of a file, and whether it ends with one.
struct RecordCount {
  std::size_t records = 0;
  bool whole = true;
};

RecordCount records_of(const std::string& file) {
  RecordCount count;
  for (char c : file) count.records += c == '\n';
  count.whole = file.empty() || file.back() == '\n';
  return count;
}

// A fault while gathered records are on their way to the files: the report, its status, and
// both files exact whole-record prefixes of the complete ones, in step as writing them in turn
// leaves them. 60000 points make several gathered parts a file.
TEST(ProcessorFaults, AFaultWhileRecordsAreHandedOverLeavesWholeRecords) {
  struct Case {
    const char* name;
    std::string rules;
  };
  const Case cases[] = {
      // The writer thread of the injection file faults at its first positioned write: before,
      // it had every signal blocked, and the process died without a report.
      {"on the writer thread", "pwrite/inj.dat@2:segv"},
      // No writer thread can be started, so the main thread writes each part as it hands it
      // over, and faults in the middle of the second hand-over of the origin file.
      {"on the main thread handing a part over", "thread@1+:EAGAIN,pwrite/inj_origin.dat@2:segv"},
  };
  const std::string parameters = typical_parameter_file({{test_support::points_record, "60000"}});
  TempDir complete;
  complete.write("p.txt", parameters);
  ASSERT_EQ(run_injgen(complete, piped("p.txt\n\n")).exit_status, 0);
  const std::string injection = complete.read("inj.dat"), origin = complete.read("inj_origin.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("p.txt", parameters);
    const RunResult run = run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), "INJGEN_TEST_FAIL=" + c.rules));
    CallChainTable table;
    EXPECT_TRUE(is_severe_report(run.err, report_line(157, "Program Exception - access violation"), &table));
    EXPECT_EQ(run.exit_status, severe_status(157));
    const std::string injection_written = dir.read("inj.dat"), origin_written = dir.read("inj_origin.dat");
    EXPECT_EQ(injection.compare(0, injection_written.size(), injection_written), 0);
    EXPECT_EQ(origin.compare(0, origin_written.size(), origin_written), 0);
    const RecordCount injection_records = records_of(injection_written), origin_records = records_of(origin_written);
    EXPECT_TRUE(injection_records.whole && origin_records.whole);
    // Records were committed beyond the header before the fault, and reached the files.
    EXPECT_GT(injection_records.records, 1u);
    EXPECT_GT(origin_records.records, 1u);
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
  INJGEN_POSIX_ONLY("fault signals");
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
    EXPECT_TRUE(run.read_to_end());
    const RunResult ended = run.finish();
    EXPECT_TRUE(is_severe_report(ended.err, report_line(c.number, "Program Exception - " + c.text)));
    EXPECT_EQ(ended.exit_status, c.number);
    EXPECT_EQ(dir.read("inj.dat"), reference_injection);
    EXPECT_EQ(dir.read("inj_origin.dat"), reference_origin);
  }
}

// Every structured exception with a number of its own, and one without, raised by its code in
// place of the third write of the Windows test build. The table starts where the exception
// was raised, in the system's library, and passes through the program.
TEST(ProcessorFaults, EveryStructuredExceptionHasItsNumber) {
  INJGEN_WINDOWS_ONLY("structured exceptions");
  struct Case {
    const char* code;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {"c0000005", 157, "access violation"},
      {"80000002", 158, "datatype misalignment"},
      {"80000003", 159, "breakpoint"},
      {"80000004", 160, "single step"},
      {"c000008c", 161, "array bounds exceeded"},
      {"c0000092", 163, "floating stack check"},
      {"c0000094", 164, "integer divide by zero"},
      {"c0000095", 165, "integer overflow"},
      {"c0000096", 166, "privileged instruction"},
      {"c0000006", 167, "in page error"},
      {"c000001d", 168, "illegal instruction"},
      {"c0000025", 169, "noncontinuable exception"},
      // Raised rather than run into, so that wine lets the handler run (see above).
      {"c00000fd", 170, "stack overflow"},
      {"c0000026", 171, "invalid disposition"},
      // The low 16 bits of a code without a number of its own.
      {"e0001234", 172, "exception code = 0x1234 (4660)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TempDir dir;
    dir.write("p.txt", typical_parameters);
    const RunResult run = run_injgen(
        dir, with_test_hooks(piped("p.txt\r\n\r\n"), std::string("INJGEN_TEST_FAIL=write@3:raise-") + c.code));
    CallChainTable table;
    EXPECT_TRUE(is_severe_report(run.err, report_line(c.number, "Program Exception - " + c.text), &table));
    EXPECT_NE(std::find(table.modules.begin(), table.modules.end(), program_module("injgen_test_hooks")),
              table.modules.end());
    EXPECT_EQ(run.out,
              " This program will create a file containing injection points\r\n"
              " for Fluent.  The user specifies the number of points desired\r\n");
    EXPECT_EQ(run.exit_status, severe_status(c.number));
  }
}

}  // namespace
}  // namespace e2e
