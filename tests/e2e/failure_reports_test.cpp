// Runs that end in a numbered report: the error stream with its call-chain table, what the
// console and the files hold, and the exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> parameters_with(std::size_t index, const std::string& value) {
  return typical_records({{index, value}});
}

// The console records between the prompt and the farewell of a complete run with `points`:
// what a run that fails while writing the files has shown.
std::string grid_reports(const std::string& points) {
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, points)));
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  EXPECT_EQ(run.exit_status, 0);
  const std::size_t start = dialogue_head().size();
  return run.out.substr(start, run.out.find(" Thank you!") - start);
}

// Enough for the program, far too little for a column of hundreds of millions of points or
// for a record of 64 MiB.
constexpr long tight_address_space = 32L << 20;

struct Condition {
  std::string name;
  std::string parameters;  // the bytes of p.txt
  std::string reply;       // standard input
  std::string lines;       // system line and report line, "{dir}" for the directory
  std::string out;         // the console output before the report
  std::function<void(const TempDir&, RunOptions&)> setup = {};
  std::function<void(const TempDir&)> afterwards = {};  // what the files show
  bool needs_address_space_limit = false;
  bool posix_only = false;  // what it sets up has no counterpart on Windows
};

void no_output_file(const TempDir& dir) { EXPECT_FALSE(dir.exists("inj.dat")); }

// A refused write leaves the file ending on a record boundary, never inside a record.
void origin_file_whole_records(const TempDir& dir) {
  const std::string origin = dir.read("_origin.dat");
  ASSERT_GT(origin.size(), 0u);
  EXPECT_EQ(origin.substr(origin.size() - 2), "\r\n");
  EXPECT_EQ((origin.size() - 48) % 126, 0u) << origin.size();
}

void both_output_files_empty(const TempDir& dir) {
  EXPECT_EQ(dir.read("inj.dat"), "");
  EXPECT_EQ(dir.read("inj_origin.dat"), "");
}

// Every condition this system can meet, except 28 (CloseFailures below): its report line, the
// call-chain table after it, the console output completed before it and the exit status that
// carries the number. The connection refusals (9, 29, 30, 42, 43, 47) have one case
// each here; connections_test.cpp covers what each name reaches.
TEST(FailureReports, EveryConditionEndsWithItsTable) {
  const std::string typical = parameter_file(parameters_with(0, "100"));
  const std::string head = dialogue_head();
  const std::string typical_grid = head + grid_reports("100");
  const std::vector<Condition> cases = {
      {"a directory as the parameter file", typical, "sub\n",
       "kavrel: severe (9): permission to access file denied, unit 10, file {dir}/sub\r\r\n", head,
       [](const TempDir& dir, RunOptions&) { fs::create_directory(dir.file("sub")); }},
      {"a record longer than memory allows", std::string(64 << 20, '7'), "p.txt\n",
       "kavrel: severe (22): input record too long, unit 10, file {dir}/p.txt\r\r\n", head,
       [](const TempDir&, RunOptions& options) { options.address_space_limit = tight_address_space; }, no_output_file,
       true, true},
      // A device that never sends a line feed: the record ends the read once it is too long.
      {"an endless record",
       typical,
       "'/dev/zero'\n",
       "kavrel: severe (22): input record too long, unit 10, file /dev/zero\r\r\n",
       head,
       {},
       no_output_file,
       false,
       true},
      // Windows signals the end of a pipe as a failed read, whose code the system line shows.
      {"console input ends before the name", typical, "",
       (windows_target ? system_line("Broken pipe.") : "") +
           "kavrel: severe (24): end-of-file during read, unit -4, file CONIN$\r\r\n",
       head},
      {"twelve records",
       parameter_file({"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0", "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7"}),
       "p.txt\n",
       "kavrel: severe (24): end-of-file during read, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      {"end-of-file record",
       parameter_file(parameters_with(0, "\x1a")),
       "p.txt\n",
       "kavrel: severe (24): end-of-file during read, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      {"missing parameter file",
       typical,
       "absent.txt\n",
       "kavrel: severe (29): file not found, unit 10, file {dir}/absent.txt\r\r\n",
       head,
       {},
       no_output_file},
      // Channel 10 holds the parameter file, so the output cannot have it too.
      {"output named as the parameter file", parameter_file(parameters_with(12, "p.txt")), "p.txt\n",
       system_line(EWOULDBLOCK, "Sharing violation.") +
           "kavrel: severe (30): open failure, unit 12, file {dir}/p.txt\r\r\n",
       head},
      {"console output a pipe without a reader", typical, "p.txt\n",
       system_line(EPIPE, "Pipe not connected.") +
           "kavrel: severe (38): error during write, unit -1, file CONOUT$\r\r\n",
       "", [](const TempDir&, RunOptions& options) { options.output_without_reader = true; }},
      // A file size limit refuses a write of the origin file (the injection records go to the
      // null device, which has no size); the console shows the grid reports.
      {"origin file past the file size limit",
       typical_parameter_file({{test_support::points_record, "20000"}, {test_support::output_name_record, "NUL"}}),
       "p.txt\n", system_line(EFBIG) + "kavrel: severe (38): error during write, unit 13, file {dir}/_origin.dat\r\r\n",
       head + grid_reports("20000"), [](const TempDir&, RunOptions& options) { options.file_size_limit = 512 << 10; },
       origin_file_whole_records, false, true},
      {"console input a directory",
       typical,
       "",
       system_line(EISDIR) + "kavrel: severe (39): error during read, unit -4, file CONIN$\r\r\n",
       head,
       [](const TempDir&, RunOptions& options) { options.input_path = "/"; },
       {},
       false,
       true},
      {"a column larger than memory allows", parameter_file(parameters_with(0, "400000000")), "p.txt\n",
       "kavrel: severe (41): insufficient virtual memory\r\r\n", head,
       [](const TempDir&, RunOptions& options) { options.address_space_limit = tight_address_space; },
       both_output_files_empty, true, true},
      {"a symbolic link to itself",
       parameter_file(parameters_with(12, "loop")),
       "p.txt\n",
       "kavrel: severe (43): file name specification error, unit 12, file {dir}/loop\r\r\n",
       head,
       [](const TempDir& dir, RunOptions&) { fs::create_symlink("loop", dir.file("loop")); },
       {},
       false,
       true},
      {"syntax",
       parameter_file(parameters_with(0, "N=100")),
       "p.txt\n",
       "kavrel: severe (59): list-directed I/O syntax error, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      {"byte-order mark",
       "\xEF\xBB\xBF" + typical,
       "p.txt\n",
       "kavrel: severe (59): list-directed I/O syntax error, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      {"integer out of range",
       parameter_file(parameters_with(0, "2147483648")),
       "p.txt\n",
       "kavrel: severe (64): input conversion error, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      {"real overflow",
       parameter_file(parameters_with(3, "1e39")),
       "p.txt\n",
       "kavrel: severe (64): input conversion error, unit 10, file {dir}/p.txt\r\r\n",
       head,
       {},
       no_output_file},
      // Both output files are connected; neither holds a record.
      {"a column of 2^32 bytes or more",
       parameter_file(parameters_with(0, "600000000")),
       "p.txt\n",
       "kavrel: severe (179): Cannot allocate array - overflow on array size calculation.\r\r\n",
       head,
       {},
       both_output_files_empty},
  };
  for (const Condition& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef INJGEN_SANITIZED
    if (c.needs_address_space_limit) continue;  // the sanitizer's shadow memory does not fit the limit
#endif
    if (windows_target && c.posix_only) continue;
    TempDir dir;
    dir.write("p.txt", c.parameters);
    RunOptions options = piped(c.reply);
    if (c.setup) c.setup(dir, options);
    const RunResult run = run_injgen(dir, options);
    const std::string lines = with_dir(c.lines, dir);
    EXPECT_TRUE(is_severe_report(run.err, lines));
    EXPECT_EQ(run.out, c.out);
    const std::size_t open = lines.rfind("severe (") + 8;
    EXPECT_EQ(run.exit_status, severe_status(std::stoi(lines.substr(open))));
    if (c.afterwards) c.afterwards(dir);
  }
}

// The system refuses to open a FIFO without a reader for writing as it refuses a device that
// is not there (ENXIO).
TEST(FailureReports, NoSuchDeviceEndsWithItsTable) {
  INJGEN_POSIX_ONLY("a FIFO among the files");
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("ff.dat").c_str(), 0644), 0);
  dir.write("p.txt", parameter_file(parameters_with(12, "ff.dat")));
  const RunResult run = run_injgen(dir, piped("p.txt\n"));
  EXPECT_TRUE(
      is_severe_report(run.err, "kavrel: severe (42): no such device, unit 12, file " + dir.file("ff.dat") + "\r\r\n"));
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_EQ(run.exit_status, 42);
}

// As root, permission bits refuse nothing: the runner drops to an unprivileged user.
TEST(FailureReports, WriteToReadOnlyFileEndsWithItsTable) {
  INJGEN_POSIX_ONLY("permission bits that refuse another user");
  if (!permission_bits_refuse_unprivileged_runs())
    GTEST_SKIP() << "running as root, and no unprivileged user to become who can reach the temporary directory";
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, "100")));
  dir.write("inj.dat", "former content\r\n");
  fs::permissions(dir.file("inj.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunOptions options = piped("p.txt\n");
  options.unprivileged = true;
  const RunResult run = run_injgen(dir, options);
  EXPECT_TRUE(is_severe_report(
      run.err, "kavrel: severe (47): write to READONLY file, unit 12, file " + dir.file("inj.dat") + "\r\r\n"));
  EXPECT_EQ(run.out, dialogue_head() + grid_reports("100"));
  EXPECT_EQ(run.exit_status, 47);
  EXPECT_EQ(dir.read("inj.dat"), "former content\r\n");
}

TEST(FailureReports, NegativePointCountEndsWithTheMathReport) {
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, "-5")));
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  // Before the row report: the console shows nothing after the prompt.
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_TRUE(is_severe_report(run.err, "\r\r\nrun-time error M6201: MATH\r\r\n- sqrt: DOMAIN error\r\r\n"));
  EXPECT_EQ(run.exit_status, 3);
  // Connected, and closed with nothing written.
  EXPECT_EQ(dir.read("inj.dat"), "");
  EXPECT_EQ(dir.read("inj_origin.dat"), "");
}

// A close that fails at the end of the run (the test build fails the close of the parameter
// file, channel 10) is reported in its turn, and its code, not the one before, ends the process.
TEST(CloseFailures, ReportedAndTheirCodeEndsTheRun) {
  TempDir dir;
  dir.write("p.txt", parameter_file(parameters_with(0, "100")));
  const std::string close_error =
      "kavrel: severe (28): CLOSE error, unit 10, file " + shown_path(dir.file("p.txt")) + "\r\r\n";
  {
    SCOPED_TRACE("after a complete run");
    const RunResult run = run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), "INJGEN_TEST_FAIL=close/p.txt@1:EIO"));
    EXPECT_TRUE(is_severe_report(run.err, close_error));
    EXPECT_EQ(run.out, dialogue_head() + grid_reports("100") + " Thank you!\r\n" + pause_prompt);
    EXPECT_EQ(run.exit_status, severe_status(28));
    // The records were all handed over before the close.
    EXPECT_EQ(dir.read("inj.dat").size(), 48u + 97u * 126u);
    EXPECT_EQ(dir.read("inj_origin.dat").size(), 48u + 97u * 126u);
  }
  {
    SCOPED_TRACE("after a severe report");
    dir.write("p.txt", parameter_file(parameters_with(0, "600000000")));
    const RunResult run = run_injgen(dir, with_test_hooks(piped("p.txt\n\n"), "INJGEN_TEST_FAIL=close/p.txt@1:EIO"));
    const std::size_t second = run.err.find("kavrel: severe (28)");
    ASSERT_NE(second, std::string::npos) << run.err;
    EXPECT_TRUE(
        is_severe_report(run.err.substr(0, second),
                         "kavrel: severe (179): Cannot allocate array - overflow on array size calculation.\r\r\n"));
    EXPECT_TRUE(is_severe_report(run.err.substr(second), close_error));
    EXPECT_EQ(run.exit_status, severe_status(28));
  }
}

// When the report buffer cannot be had the line goes out alone; without room even for the
// line, the bare number. The run ends as always.
// A write that takes nothing of a record and names no error is a refusal, reported as every
// refused console write is, never a write tried again for ever; alike on both platforms.
TEST(WriteFailures, AWriteThatTakesNothingIsRefused) {
  for (const char* rule : {"INJGEN_TEST_FAIL=write/stdout@1:none", "INJGEN_TEST_FAIL=pwrite/inj.dat@1+:none"}) {
    SCOPED_TRACE(rule);
    TempDir dir;
    dir.write("p.txt", parameter_file(parameters_with(0, "100")));
    RunOptions options = with_test_hooks(piped("p.txt\n\n"), rule);
    options.time_limit_seconds = 60;  // a guard against the endless retry
    const RunResult run = run_injgen(dir, options);
    const bool console = std::string(rule).find("stdout") != std::string::npos;
    const std::string report = console ? "kavrel: severe (38): error during write, unit -1, file CONOUT$\r\r\n"
                                       : "kavrel: severe (38): error during write, unit 12, file " +
                                             shown_path(dir.file("inj.dat")) + "\r\r\n";
    const std::size_t at = run.err.find(report);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The system line before it names the refusal: the medium is full, as other tools take it.
    EXPECT_EQ(run.err.rfind("kavrel: ", 0), 0u);
    EXPECT_GT(at, 0u);
    EXPECT_EQ(run.exit_status, severe_status(38));
  }
}

TEST(ReportBuffer, FallbacksKeepTheNumberAndTheStatus) {
  TempDir dir;
  const std::string line =
      "kavrel: severe (29): file not found, unit 10, file " + shown_path(dir.file("absent.txt")) + "\r\r\n";
  const RunResult alone = run_injgen(dir, with_test_hooks(piped("absent.txt\n"), "INJGEN_TEST_REPORT_ROOM=line"));
  EXPECT_EQ(alone.err, line);
  EXPECT_EQ(alone.exit_status, severe_status(29));
  const RunResult bare = run_injgen(dir, with_test_hooks(piped("absent.txt\n"), "INJGEN_TEST_REPORT_ROOM=none"));
  EXPECT_EQ(bare.err, "29");
  EXPECT_EQ(bare.exit_status, severe_status(29));
}

TEST(ReportBuffer, WalkThatFaultsEndsTheTableAbnormally) {
  INJGEN_POSIX_ONLY("a walk of the call chain that faults: the system's walk on Windows stops instead");
  TempDir dir;
  const RunResult run = run_injgen(dir, with_test_hooks(piped("absent.txt\n"), "INJGEN_TEST_WALK_FAULTS=1"));
  CallChainTable table;
  EXPECT_TRUE(is_severe_report(
      run.err, "kavrel: severe (29): file not found, unit 10, file " + dir.file("absent.txt") + "\r\r\n", &table));
  EXPECT_TRUE(table.terminated_abnormally);
  EXPECT_FALSE(table.modules.empty());
  EXPECT_EQ(run.exit_status, 29);
}

}  // namespace
}  // namespace e2e
