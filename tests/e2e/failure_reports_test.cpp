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
      {"a directory as the parameter file", typical, "sub\n", channel_report_line(9, 10, "{dir}/sub"), head,
       [](const TempDir& dir, RunOptions&) { fs::create_directory(dir.file("sub")); }},
      {.name = "a record longer than memory allows",
       .parameters = std::string(64 << 20, '7'),
       .reply = "p.txt\n",
       .lines = channel_report_line(22, 10, "{dir}/p.txt"),
       .out = head,
       .setup = [](const TempDir&, RunOptions& options) { options.address_space_limit = tight_address_space; },
       .afterwards = no_output_file,
       .needs_address_space_limit = true,
       .posix_only = true},
      // A device that never sends a line feed: the record ends the read once it is too long.
      {.name = "an endless record",
       .parameters = typical,
       .reply = "'/dev/zero'\n",
       .lines = channel_report_line(22, 10, "/dev/zero"),
       .out = head,
       .afterwards = no_output_file,
       .posix_only = true},
      // Windows signals the end of a pipe as a failed read, whose code the system line shows.
      {"console input ends before the name", typical, "",
       (windows_target ? system_line("Broken pipe.") : "") + channel_report_line(24, -4, "CONIN$"), head},
      {.name = "twelve records",
       .parameters =
           parameter_file({"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0", "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7"}),
       .reply = "p.txt\n",
       .lines = channel_report_line(24, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      {.name = "end-of-file record",
       .parameters = parameter_file(parameters_with(0, "\x1a")),
       .reply = "p.txt\n",
       .lines = channel_report_line(24, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      {.name = "missing parameter file",
       .parameters = typical,
       .reply = "absent.txt\n",
       .lines = channel_report_line(29, 10, "{dir}/absent.txt"),
       .out = head,
       .afterwards = no_output_file},
      // Channel 10 holds the parameter file, so the output cannot have it too.
      {"output named as the parameter file", parameter_file(parameters_with(12, "p.txt")), "p.txt\n",
       system_line(EWOULDBLOCK, "Sharing violation.") + channel_report_line(30, 12, "{dir}/p.txt"), head},
      {"console output a pipe without a reader", typical, "p.txt\n",
       system_line(EPIPE, "Pipe not connected.") + channel_report_line(38, -1, "CONOUT$"), "",
       [](const TempDir&, RunOptions& options) { options.output_without_reader = true; }},
      // A file size limit refuses a write of the origin file (the injection records go to the
      // null device, which has no size); the console shows the grid reports.
      {.name = "origin file past the file size limit",
       .parameters =
           typical_parameter_file({{test_support::points_record, "20000"}, {test_support::output_name_record, "NUL"}}),
       .reply = "p.txt\n",
       .lines = system_line(EFBIG) + channel_report_line(38, 13, "{dir}/_origin.dat"),
       .out = head + grid_reports("20000"),
       .setup = [](const TempDir&, RunOptions& options) { options.file_size_limit = 512 << 10; },
       .afterwards = origin_file_whole_records,
       .posix_only = true},
      {.name = "console input a directory",
       .parameters = typical,
       .reply = "",
       .lines = system_line(EISDIR) + channel_report_line(39, -4, "CONIN$"),
       .out = head,
       .setup = [](const TempDir&, RunOptions& options) { options.input_path = "/"; },
       .posix_only = true},
      {.name = "a column larger than memory allows",
       .parameters = parameter_file(parameters_with(0, "400000000")),
       .reply = "p.txt\n",
       .lines = report_line(41, "insufficient virtual memory"),
       .out = head,
       .setup = [](const TempDir&, RunOptions& options) { options.address_space_limit = tight_address_space; },
       .afterwards = both_output_files_empty,
       .needs_address_space_limit = true,
       .posix_only = true},
      {.name = "a symbolic link to itself",
       .parameters = parameter_file(parameters_with(12, "loop")),
       .reply = "p.txt\n",
       .lines = channel_report_line(43, 12, "{dir}/loop"),
       .out = head,
       .setup = [](const TempDir& dir, RunOptions&) { fs::create_symlink("loop", dir.file("loop")); },
       .posix_only = true},
      {.name = "syntax",
       .parameters = parameter_file(parameters_with(0, "N=100")),
       .reply = "p.txt\n",
       .lines = channel_report_line(59, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      {.name = "byte-order mark",
       .parameters = "\xEF\xBB\xBF" + typical,
       .reply = "p.txt\n",
       .lines = channel_report_line(59, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      {.name = "integer out of range",
       .parameters = parameter_file(parameters_with(0, "2147483648")),
       .reply = "p.txt\n",
       .lines = channel_report_line(64, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      {.name = "real overflow",
       .parameters = parameter_file(parameters_with(3, "1e39")),
       .reply = "p.txt\n",
       .lines = channel_report_line(64, 10, "{dir}/p.txt"),
       .out = head,
       .afterwards = no_output_file},
      // Both output files are connected; neither holds a record.
      {.name = "a column of 2^32 bytes or more",
       .parameters = parameter_file(parameters_with(0, "600000000")),
       .reply = "p.txt\n",
       .lines = report_line(179, "Cannot allocate array - overflow on array size calculation."),
       .out = head,
       .afterwards = both_output_files_empty},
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
  EXPECT_TRUE(is_severe_report(run.err, channel_report_line(47, 12, dir.file("inj.dat"))));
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
  const std::string close_error = channel_report_line(28, 10, shown_path(dir.file("p.txt")));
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
    EXPECT_TRUE(is_severe_report(run.err.substr(0, second),
                                 report_line(179, "Cannot allocate array - overflow on array size calculation.")));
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
    const std::string report =
        console ? channel_report_line(38, -1, "CONOUT$") : channel_report_line(38, 12, shown_path(dir.file("inj.dat")));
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
  const std::string line = channel_report_line(29, 10, shown_path(dir.file("absent.txt")));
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
  EXPECT_TRUE(is_severe_report(run.err, channel_report_line(29, 10, dir.file("absent.txt")), &table));
  EXPECT_TRUE(table.terminated_abnormally);
  EXPECT_FALSE(table.modules.empty());
  EXPECT_EQ(run.exit_status, 29);
}

}  // namespace
}  // namespace e2e
