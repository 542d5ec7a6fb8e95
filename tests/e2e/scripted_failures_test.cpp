// Scripted runs that lose nothing and speak plainly: device names, '-', collisions, every plain
// failure with its status, nonsense values, --strict, and files that appear whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "typical_files.h"

namespace e2e {
namespace {

using test_support::diameter_record;
using test_support::output_name_record;
using test_support::points_record;
using test_support::typical_files;

const std::string line_end = windows_target ? "\r\n" : "\n";

RunResult run_with(const TempDir& dir, const std::vector<std::string>& arguments, RunOptions options = piped("")) {
  options.arguments = arguments;
  return run_injgen(dir, options);
}

// On POSIX the names that stand for devices on Windows are ordinary file names in a scripted
// run: each writes a file of that name, and the origin file beside it.
TEST(ScriptedOutputs, DeviceNamesAreFilesOnPosix) {
  INJGEN_POSIX_ONLY("Windows keeps its devices");
  const std::vector<std::string> names = {"CON",  "CONOUT$", "USER", "CONIN$",  "ERR",     "NUL",     "PRN",
                                          "COM1", "COM2",    "COM3", "COM4",    "AUX",     "LINE",    "LPT1",
                                          "LPT2", "LPT3",    "LPT4", "nul.dat", "con.dat", "aux.dat", "com1.dat"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    const RunResult run = run_with(dir, {"-q", "-o", name, "params.txt"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::size_t point = name.rfind('.');
    const std::string origin = (point == std::string::npos ? name : name.substr(0, point)) + "_origin.dat";
    EXPECT_TRUE(dir.read(name) == typical_files().injection);
    EXPECT_TRUE(dir.read(origin) == typical_files().origin);
    EXPECT_EQ(run.out, "");
  }
}

// On Windows the system's devices stay devices, written in place: CON is standard output, NUL
// takes everything, and neither gets an origin file beside it.
TEST(ScriptedOutputs, DeviceNamesAreDevicesOnWindows) {
  INJGEN_WINDOWS_ONLY("the system's own device names");
  for (const std::string name : {"NUL", "nul.dat", "CON", "con.dat"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    const RunResult run = run_with(dir, {"-o", name, "params.txt"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
    const bool console = name.rfind("con", 0) == 0 || name.rfind("CON", 0) == 0;
    // The summary goes to standard error where the records go to standard output.
    const std::string summary = name + ": 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06\r\n";
    EXPECT_TRUE(run.out == (console ? typical_files().injection : summary)) << run.out.substr(0, 200);
    EXPECT_EQ(run.err, console ? summary : "");
  }
}

// A sweep over the disc diameter, one -o per run in one folder, keeps an origin file per run.
TEST(ScriptedOutputs, ASweepKeepsEveryOriginFile) {
  TempDir dir;
  const std::vector<std::string> diameters = {"0.01", "0.02", "0.03"};
  for (const std::string& d : diameters) {
    dir.write("params.txt", typical_parameter_file({{diameter_record, d}}));
    ASSERT_EQ(run_with(dir, {"-q", "-o", "disc_D" + d + ".dat", "params.txt"}).exit_status, 0);
  }
  for (const std::string& d : diameters) {
    SCOPED_TRACE(d);
    TempDir reference;
    reference.write("params.txt", typical_parameter_file({{diameter_record, d}}));
    ASSERT_EQ(run_with(reference, {"-q", "params.txt"}).exit_status, 0);
    EXPECT_TRUE(dir.read("disc_D" + d + "_origin.dat") == reference.read("inj_origin.dat"));
    EXPECT_TRUE(dir.read("disc_D" + d + ".dat") == reference.read("inj.dat"));
  }
  EXPECT_EQ(visible_listing(dir).size(), 7u);
}

// '-' as the parameter file reads standard input; '-o -' writes the records to standard output,
// the summary then to standard error, and the origin file only where --origin names it.
TEST(ScriptedOutputs, DashBothWays) {
  const test_support::TypicalFiles& reference = typical_files();
  {
    TempDir dir;
    const RunResult run = run_with(dir, {"-"}, piped(typical_parameter_file()));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(dir.read("inj.dat") == reference.injection);
    EXPECT_TRUE(dir.read("inj_origin.dat") == reference.origin);
  }
  const std::string summary = "97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06";
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    const RunResult run = run_with(dir, {"-o", "-", "params.txt"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(run.out == reference.injection);
    EXPECT_EQ(run.err, "standard output: " + summary + line_end);
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
  }
  {
    TempDir dir;
    const RunResult run = run_with(dir, {"-o", "-", "--origin", "o.dat", "-"}, piped(typical_parameter_file()));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(run.out == reference.injection);
    EXPECT_TRUE(dir.read("o.dat") == reference.origin);
    EXPECT_EQ(run.err, "standard output and o.dat: " + summary + line_end);
  }
}

// An output that is the file standard output already is, as `>> log` opens it, is written
// through standard output: appended, never reopened from its start or cut. In the dialogue too.
TEST(ScriptedOutputs, StandardOutputIntoALog) {
  INJGEN_POSIX_ONLY("/dev/stdout and /dev/fd/1");
  const std::string earlier = "an earlier line\nand another\n";
  for (const std::string name : {"/dev/stdout", "/dev/fd/1"}) {
    for (const bool dialogue : {false, true}) {
      SCOPED_TRACE(name + (dialogue ? " in the dialogue" : ""));
      TempDir dir;
      dir.write("log.txt", earlier);
      dir.write("params.txt", typical_parameter_file({{output_name_record, "'" + name + "'"}}));
      RunOptions options = piped(dialogue ? "params.txt\n\n" : "");
      options.output_appended_to = "log.txt";
      const RunResult run =
          run_with(dir, dialogue ? std::vector<std::string>{} : std::vector<std::string>{"params.txt"}, options);
      ASSERT_EQ(run.exit_status, 0) << run.err;
      const std::string log = dir.read("log.txt");
      const std::string records = typical_files().injection;
      ASSERT_EQ(log.rfind(earlier, 0), 0u) << log.substr(0, 200);
      EXPECT_NE(log.find(records), std::string::npos);
      if (!dialogue) {
        EXPECT_TRUE(log == earlier + records);
        EXPECT_EQ(run.err.rfind(name + ": 97 points", 0), 0u) << run.err;
      }
      EXPECT_FALSE(std::filesystem::exists(name + "_origin.dat"));
    }
  }
}

// Every plain failure of a scripted run: one line on standard error, its status, nothing
// created.
TEST(ScriptedOutputs, PlainFailuresAndTheirStatuses) {
  struct Row {
    std::string parameter_file;  // params.txt's bytes; empty for none
    std::vector<std::string> arguments;
    std::string err;  // the line without its line end
    long long status;
  };
  const std::vector<Row> rows = {
      {"# a comment\n",
       {"params.txt"},
       "injgen: params.txt:1: '#' is not an integer (record 1, the number of points)",
       59},
      {"\n\n12a\n",
       {"params.txt"},
       "injgen: params.txt:3: '12a' is not an integer (record 1, the number of points)",
       59},
      {"3000000000\n",
       {"params.txt"},
       "injgen: params.txt:1: '3000000000' is outside the range of a 32-bit integer (record 1, the number of points)",
       64},
      {parameter_file(typical_records({{diameter_record, "1e39"}})),
       {"params.txt"},
       "injgen: params.txt:4: '1e39' is too large for a single-precision number (record 4, the disc diameter)",
       64},
      {parameter_file(typical_records({{5, "0.5x"}})),
       {"params.txt"},
       "injgen: params.txt:6: '0.5x' is not a number (record 6, the centre's second coordinate)",
       59},
      {"100\nxy\n0.0\n0.01\n",
       {"params.txt"},
       "injgen: params.txt: 4 records, 13 needed (the next is the centre's first coordinate)",
       24},
      {"", {"params.txt"}, "injgen: params.txt: 0 records, 13 needed (the next is the number of points)", 24},
      {parameter_file(typical_records({{output_name_record, "'inj.dat"}})),
       {"params.txt"},
       "injgen: params.txt:13: the quotation is not closed before the end of the file (record 13, the output name)",
       24},
      {"", {"nosuch.txt"}, "injgen: nosuch.txt: No such file or directory", 29},
      {typical_parameter_file(),
       {"-o", "runs/n5e5/inj.dat", "params.txt"},
       "injgen: runs/n5e5/inj.dat: the folder runs/n5e5 does not exist",
       29},
      {typical_parameter_file(), {"-o", "sub", "params.txt"}, "injgen: sub: is a folder, not a file", 9},
      {"", {"sub"}, "injgen: sub: Is a directory", 9},
  };
  // The system's own words for a name too long, and a device that never ends its line (POSIX).
  const std::string long_name(300, 'n');
  const std::vector<Row> posix_rows = {
      {typical_parameter_file(), {"-o", long_name, "params.txt"}, "injgen: " + long_name + ": File name too long", 43},
      {"", {"/dev/zero"}, "injgen: /dev/zero:1: a line longer than 64 MiB (record 1, the number of points)", 22},
  };
  for (const Row& row : posix_rows) {
    SCOPED_TRACE(row.err.substr(0, 60));
    if (windows_target) break;
    TempDir dir;
    dir.write("params.txt", row.parameter_file);
    const RunResult run = run_with(dir, row.arguments);
    EXPECT_EQ(run.err, row.err + line_end);
    EXPECT_EQ(run.exit_status, row.status);
    EXPECT_EQ(listing_with_dot_files(dir), std::vector<std::string>{"params.txt"});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.err);
    if (windows_target && row.err.find("No such file") != std::string::npos) continue;  // the system's own words
    if (windows_target && row.err.find("Is a directory") != std::string::npos) continue;
    TempDir dir;
    std::filesystem::create_directory(std::filesystem::path(dir.path()) / "sub");
    if (row.arguments.back() == "params.txt") dir.write("params.txt", row.parameter_file);
    const RunResult run = run_with(dir, row.arguments);
    EXPECT_EQ(run.err, row.err + line_end);
    EXPECT_EQ(run.exit_status, row.status);
    EXPECT_EQ(run.out, "");
    std::vector<std::string> expected{"sub"};
    if (row.arguments.back() == "params.txt") expected.insert(expected.begin(), "params.txt");
    EXPECT_EQ(listing_with_dot_files(dir), expected);
  }
}

// A FIFO is written in place, for writing only: with nobody reading it the run is refused at
// once; a reader that leaves early ends it with a refused write, never with status 0.
TEST(ScriptedOutputs, AFifoIsWrittenForWritingOnly) {
  INJGEN_POSIX_ONLY("a FIFO made here");
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    ASSERT_EQ(::mkfifo(dir.file("ff").c_str(), 0644), 0);
    const RunResult run = run_with(dir, {"-o", "ff", "params.txt"});
    EXPECT_EQ(run.err, "injgen: ff: no process has the FIFO open for reading\n");
    EXPECT_EQ(run.exit_status, 42);
    EXPECT_EQ(visible_listing(dir), (std::vector<std::string>{"ff", "params.txt"}));
  }
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file({{points_record, "100000"}}));
    ASSERT_EQ(::mkfifo(dir.file("ff").c_str(), 0644), 0);
    // The reader is there before the run, takes a little and leaves.
    const int reader = ::open(dir.file("ff").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::thread leaving_early([reader] {
      std::size_t taken = 0;
      char buffer[1000];
      while (taken < sizeof buffer) {
        struct pollfd ready {
          reader, POLLIN, 0
        };
        if (::poll(&ready, 1, 30000) <= 0) break;
        const ssize_t got = ::read(reader, buffer, sizeof buffer - taken);
        if (got > 0) taken += static_cast<std::size_t>(got);
        if (got == 0) break;
      }
      ::close(reader);
    });
    const RunResult run = run_with(dir, {"-o", "ff", "params.txt"});
    leaving_early.join();
    EXPECT_EQ(run.err, "injgen: ff: Broken pipe\n");
    EXPECT_EQ(run.exit_status, 38);
    EXPECT_EQ(visible_listing(dir), (std::vector<std::string>{"ff", "params.txt"}));
  }
}

// Permission bits that refuse writing: an existing output that is read-only, a folder that takes
// no new name. As root they refuse nothing, so the runner drops to an unprivileged user.
TEST(ScriptedOutputs, OutputsThatMayNotBeWritten) {
  INJGEN_POSIX_ONLY("permission bits that refuse another user");
  if (!permission_bits_refuse_unprivileged_runs()) {
    GTEST_SKIP() << "running as root, and no unprivileged user to become who can reach the temporary directory";
  }
  namespace fs = std::filesystem;
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const struct {
    std::vector<std::string> arguments;
    std::string err;
    long long status;
  } rows[] = {
      {{"params.txt"}, "injgen: inj.dat: the file is read-only", 47},
      {{"-o", "ro/inj.dat", "params.txt"}, "injgen: ro/inj.dat: the folder ro may not be written", 9},
      {{"--check", "-o", "ro/inj.dat", "params.txt"}, "injgen: ro/inj.dat: the folder ro may not be written", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    dir.write("inj.dat", "former content\r\n");
    fs::permissions(dir.file("inj.dat"), read_only);
    fs::create_directory(fs::path(dir.path()) / "ro");
    fs::permissions(fs::path(dir.path()) / "ro",
                    read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    RunOptions options = piped("");
    options.unprivileged = true;
    const RunResult run = run_with(dir, row.arguments, options);
    EXPECT_EQ(run.err, row.err + "\n");
    EXPECT_EQ(run.exit_status, row.status);
    EXPECT_EQ(dir.read("inj.dat"), "former content\r\n");
    EXPECT_EQ(visible_listing(dir), (std::vector<std::string>{"inj.dat", "params.txt", "ro"}));
  }
}

// Values no run can use are refused, naming the record and the value: status 1, nothing created.
TEST(ScriptedOutputs, NonsenseValuesAreRefused) {
  const struct {
    std::vector<test_support::RecordOverride> overrides;
    std::string err;
  } rows[] = {
      {{{points_record, "0"}}, "params.txt:1: the number of points is 0; it must be at least 1 (record 1)"},
      {{{points_record, "-5"}}, "params.txt:1: the number of points is -5; it must be at least 1 (record 1)"},
      {{{diameter_record, "0"}}, "params.txt:4: the disc diameter is 0; it must be positive (record 4)"},
      {{{diameter_record, "-0.01"}}, "params.txt:4: the disc diameter is -0.01; it must be positive (record 4)"},
      {{{diameter_record, "-0"}}, "params.txt:4: the disc diameter is -0; it must be positive (record 4)"},
      {{{11, "-1e-7"}}, "params.txt:12: the mass flow is -1e-07; it must not be negative (record 12)"},
      {{{output_name_record, ","}}, "params.txt:13: the output name is empty (record 13)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err);
    TempDir dir;
    std::vector<std::string> records = typical_records();
    for (const auto& change : row.overrides) records[change.index] = change.value;
    dir.write("params.txt", parameter_file(records));
    const RunResult run = run_with(dir, {"params.txt"});
    EXPECT_EQ(run.err, "injgen: " + row.err + line_end);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
  }
}

// Two outputs that are one file, or an output that is the parameter file, are refused before
// anything is opened: by name, through a hard link or a symbolic link.
TEST(ScriptedOutputs, CollisionsAreRefused) {
  const struct {
    std::vector<std::string> arguments;
    std::string link;  // "hard" or "symbolic": same.dat made a link to params.txt first
    std::string err;
  } rows[] = {
      {{"-o", "params.txt", "params.txt"}, "", "params.txt: the injection file would be the parameter file params.txt"},
      {{"--origin", "params.txt", "params.txt"},
       "",
       "params.txt: the origin file would be the parameter file params.txt"},
      {{"-o", "x.dat", "--origin", "x.dat", "params.txt"},
       "",
       "x.dat: the injection file and the origin file would be one file"},
      {{"-o", "x.dat", "--origin", "./x.dat", "params.txt"},
       "",
       "./x.dat: the injection file and the origin file would be one file"},
      {{"-o", "same.dat", "params.txt"}, "hard", "same.dat: the injection file would be the parameter file params.txt"},
      {{"-o", "same.dat", "params.txt"},
       "symbolic",
       "same.dat: the injection file would be the parameter file params.txt"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err);
    if (windows_target && !row.link.empty()) continue;  // links are made here, on this machine's side
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    if (row.link == "hard") {
      ASSERT_EQ(::link(dir.file("params.txt").c_str(), dir.file("same.dat").c_str()), 0);
    }
    if (row.link == "symbolic") {
      ASSERT_EQ(::symlink("params.txt", dir.file("same.dat").c_str()), 0);
    }
    const std::vector<std::string> before = listing_with_dot_files(dir);
    const RunResult run = run_with(dir, row.arguments);
    EXPECT_EQ(run.err, "injgen: " + row.err + line_end);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(listing_with_dot_files(dir), before);
    EXPECT_EQ(dir.read("params.txt"), typical_parameter_file());
  }
}

// --strict refuses a run that would give a warning before anything is written; without one the
// run is as any other.
TEST(ScriptedOutputs, StrictRefusesARunWithAWarning) {
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file({{points_record, "10000"}, {4, "5.0"}, {5, "5.0"}}));
    const RunResult run = run_with(dir, {"--strict", "params.txt"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("injgen: warning: inj.dat: ", 0), 0u) << run.err;
    const std::string last = "injgen: --strict: 1 warning given, so nothing was written" + line_end;
    EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last);
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
  }
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    const RunResult run = run_with(dir, {"--strict", "-q", "params.txt"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.read("inj.dat") == typical_files().injection);
  }
}

// A refused write, a signal or a fault while the files are written leaves an earlier pair as it
// was, and no temporary behind; a refused rename of the second file leaves the first renamed.
TEST(ScriptedOutputs, AnEarlierPairStaysWhole) {
  const std::string earlier_injection = "an earlier injection file\r\n";
  const std::string earlier_origin = "an earlier origin file\r\n";
  const struct {
    std::string rule;
    std::string err;   // its beginning
    long long status;  // -1: ended by `signal`
    int signal;
    bool origin_renamed;  // the origin file is the new one
  } rows[] = {
      {"pwrite/.inj.dat*@2:ENOSPC", "injgen: inj.dat: ", 38, 0, false},
      {"pwrite/.inj_origin.dat*@1:EIO", "injgen: inj_origin.dat: ", 38, 0, false},
      {"sync/.inj.dat*@1:EIO", "injgen: inj.dat: ", 38, 0, false},
      {"open/.inj_origin.dat*@1:EACCES", "injgen: inj_origin.dat: ", 9, 0, false},
      {"pwrite/.inj.dat*@2:segv", "injgen: processor fault: Program Exception - access violation (157)", 157, 0, false},
      {"pwrite/.inj.dat*@2:INT", "injgen: interrupted by ", -1, SIGINT, false},
      {"pwrite/.inj_origin.dat*@2:TERM", "injgen: ended by ", -1, SIGTERM, false},
      {"rename/inj.dat@1:EIO", "injgen: inj.dat: ", 38, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    if (windows_target && row.rule.rfind("sync", 0) == 0) continue;
    TempDir dir;
    dir.write("params.txt", typical_parameter_file({{points_record, "100000"}}));
    dir.write("inj.dat", earlier_injection);
    dir.write("inj_origin.dat", earlier_origin);
    RunOptions options = with_test_hooks(piped(""), "INJGEN_TEST_FAIL=" + row.rule);
    const RunResult run = run_with(dir, {"params.txt"}, options);
    EXPECT_EQ(run.err.rfind(row.err, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    if (row.status >= 0) {
      EXPECT_EQ(run.exit_status, row.status);
    } else if (windows_target) {
      EXPECT_EQ(run.exit_status, interrupted_status());
    } else {
      EXPECT_EQ(run.signal, row.signal);
    }
    EXPECT_EQ(dir.read("inj.dat"), earlier_injection);
    if (row.origin_renamed) {
      EXPECT_NE(dir.read("inj_origin.dat"), earlier_origin);
    } else {
      EXPECT_EQ(dir.read("inj_origin.dat"), earlier_origin);
    }
    EXPECT_EQ(listing_with_dot_files(dir), (std::vector<std::string>{"inj.dat", "inj_origin.dat", "params.txt"}));
  }
}

// Ten runs started at once from one parameter file all complete, each with its own files. Six
// digits write this grid evenly, so that standard error holds nothing but a failure.
TEST(ScriptedOutputs, TenRunsAtOnceFromOneParameterFile) {
  INJGEN_POSIX_ONLY("started together by a shell");
  TempDir dir;
  dir.write("params.txt", typical_parameter_file({{points_record, "20000"}}));
  std::string script =
      "for i in 0 1 2 3 4 5 6 7 8 9; do \"$0\" -q --digits 6 -o run$i.dat params.txt & p=\"$p $!\"; done; "
      "s=0; for j in $p; do wait $j || s=$?; done; exit $s";
  RunOptions options = piped("");
  options.program = "/bin/bash";
  options.arguments = {"-c", script, shipped_program()};
  const RunResult run = run_injgen(dir, options);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  TempDir reference;
  reference.write("params.txt", typical_parameter_file({{points_record, "20000"}}));
  ASSERT_EQ(run_with(reference, {"-q", "--digits", "6", "params.txt"}).exit_status, 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(dir.read("run" + std::to_string(i) + ".dat") == reference.read("inj.dat")) << i;
    EXPECT_TRUE(dir.read("run" + std::to_string(i) + "_origin.dat") == reference.read("inj_origin.dat")) << i;
  }
}

// A batch file can stop at the first failure: a scripted run's status is the plain number,
// which `if errorlevel 1` sees.
TEST(ScriptedOutputs, ABatchFileStopsOnErrorlevel) {
  INJGEN_WINDOWS_ONLY("a batch file under cmd.exe");
  TempDir dir;
  dir.write("params.txt", typical_parameter_file());
  const std::string program = shown_path(shipped_program());
  dir.write("sweep.bat", "@echo off\r\n" + program + " -q params.txt\r\nif errorlevel 1 goto fail\r\n" + program +
                             " -q nosuch.txt\r\nif errorlevel 1 goto fail\r\necho not reached\r\nexit /b 0\r\n"
                             ":fail\r\necho failed with %errorlevel%\r\nexit /b 7\r\n");
  RunOptions options = piped("");
  options.program = dir.file("sweep.bat");
  const RunResult run = run_injgen(dir, options);
  EXPECT_EQ(run.out, "failed with 29\r\n");
  EXPECT_EQ(run.exit_status, 7);
  EXPECT_TRUE(dir.read("inj.dat") == typical_files().injection);
}

}  // namespace
}  // namespace e2e
