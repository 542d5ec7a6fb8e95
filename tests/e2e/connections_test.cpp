// Connecting the three files by name: what each name reaches, the sharing rule, the cut and
// every refusal with its report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "typical_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::typical_files;

std::string parameters(const std::string& output_name) {
  return typical_parameter_file({{test_support::output_name_record, output_name}});
}

// Every entry of a directory but the runner's own files, with the content of the regular
// files: a failed connection must leave this as it was.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".std", 0) == 0 || name.rfind(".status", 0) == 0) continue;
    entries[name] = fs::is_regular_file(entry.symlink_status()) ? dir.read(name) : "<not a regular file>";
  }
  return entries;
}
// A file that another channel or another program holds: a lock conflict on POSIX, a sharing
// violation on Windows.
const std::string sharing_conflict_line = system_line(EWOULDBLOCK, "Sharing violation.");

struct RefusedConnection {
  std::string name;
  std::function<void(const TempDir&)> setup = {};  // what the run finds beside p.txt
  std::string reply;                               // the parameter file name typed at the prompt
  std::string output_name;                         // record 13 of p.txt
  std::string report;                              // system line and report line, "{dir}" for the directory
  long open_files_limit = 0;
  bool posix_only = false;  // what it sets up has no counterpart on Windows
};

// Each refusal ends the run at once with its report: nothing of the run's output is written,
// no file is created and no existing file changes.
TEST(Connections, RefusedConnectionsReportAndChangeNothing) {
  const std::string long_component(300, 'a');
  const RefusedConnection cases[] = {
      {.name = "missing parameter file",
       .reply = "absent.txt",
       .output_name = "inj.dat",
       .report = channel_report_line(29, 10, "{dir}/absent.txt")},
      {.name = "all-blank output name",
       .reply = "p.txt",
       .output_name = "'   '",
       .report = channel_report_line(29, 12, "")},
      {.name = "missing directory",
       .reply = "p.txt",
       .output_name = "'nodir/inj.dat'",
       .report = channel_report_line(29, 12, "{dir}/nodir/inj.dat")},
      {.name = "a file used as a directory",
       .reply = "p.txt",
       .output_name = "'p.txt/inj.dat'",
       .report = channel_report_line(29, 12, "{dir}/p.txt/inj.dat")},
      // Channel 10 still holds the parameter file for writing.
      {.name = "output named as the parameter file",
       .reply = "p.txt",
       .output_name = "p.txt",
       .report = sharing_conflict_line + channel_report_line(30, 12, "{dir}/p.txt")},
      // The origin name of ./_origin.dat is _origin.dat: channel 12 holds that file already.
      // Windows spells it .\_origin.dat; on POSIX that would be a file of another name.
      {"the same file spelled twice", [](const TempDir& dir) { dir.write("_origin.dat", "former content\r\n"); },
       "p.txt", windows_target ? "'.\\_origin.dat'" : "'./_origin.dat'",
       sharing_conflict_line + channel_report_line(30, 13, "{dir}/_origin.dat")},
      // Descriptors 0 to 2 are the standard streams, 3 and 4 the parameter and injection files:
      // none is left for the origin file. The injection file keeps its content.
      {.name = "too many open files",
       .setup = [](const TempDir& dir) { dir.write("inj.dat", "former content\r\n"); },
       .reply = "p.txt",
       .output_name = "inj.dat",
       .report = channel_report_line(30, 13, "{dir}/inj_origin.dat"),
       .open_files_limit = 5,
       .posix_only = true},
      {"a directory named as the output", [](const TempDir& dir) { fs::create_directory(dir.file("sub")); }, "p.txt",
       "sub", channel_report_line(9, 12, "{dir}/sub")},
      {.name = "a symbolic link to itself",
       .setup = [](const TempDir& dir) { fs::create_symlink("loop", dir.file("loop")); },
       .reply = "p.txt",
       .output_name = "loop",
       .report = channel_report_line(43, 12, "{dir}/loop"),
       .posix_only = true},
      {.name = "a name component longer than the system allows",
       .setup = [&](const TempDir& dir) { fs::create_symlink(long_component, dir.file("long")); },
       .reply = "p.txt",
       .output_name = "long",
       .report = channel_report_line(43, 12, "{dir}/long"),
       .posix_only = true},
  };
  for (const RefusedConnection& c : cases) {
    SCOPED_TRACE(c.name);
    if (windows_target && c.posix_only) continue;
    TempDir dir;
    dir.write("p.txt", parameters(c.output_name));
    if (c.setup) c.setup(dir);
    const auto before = snapshot(dir);
    RunOptions options = piped(c.reply + "\n\n");
    options.open_files_limit = c.open_files_limit;
    const RunResult run = run_injgen(dir, options);

    EXPECT_EQ(run.out, dialogue_head());
    const std::string report = with_dir(c.report, dir);
    EXPECT_EQ(run.err.substr(0, report.size()), report) << run.err;
    const std::size_t open = report.find("severe (") + 8;
    EXPECT_EQ(run.exit_status, severe_status(std::stoi(report.substr(open))));
    EXPECT_EQ(snapshot(dir), before);
  }
}

// The serial lines and printers of a console on Windows have no equivalent here: each of
// their names, with or without a part after a point, is an ordinary file name, written as any
// other (before, com1.dat opened /dev/ttyS0, and aux.dat was a serial line as well).
TEST(Connections, SerialAndPrinterNamesAreFilesOnPosix) {
  INJGEN_POSIX_ONLY("the names of Windows devices as files");
  const struct {
    std::string output_name, origin_name;
  } rows[] = {
      {"COM1", "_origin.dat"}, {"com2.dat", "com2_origin.dat"}, {"Com4.x", "Com4_origin.dat"},
      {"AUX", "_origin.dat"},  {"aux.dat", "aux_origin.dat"},   {"LINE", "_origin.dat"},
      {"PRN", "_origin.dat"},  {"prn.txt", "prn_origin.dat"},   {"LPT1", "_origin.dat"},
      {"lpt4", "_origin.dat"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.output_name);
    TempDir dir;
    dir.write("p.txt", parameters(row.output_name));
    const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, dialogue_head() + typical_reports() + pause_prompt);
    const std::map<std::string, std::string> files{{"p.txt", parameters(row.output_name)},
                                                   {row.output_name, typical_files().injection},
                                                   {row.origin_name, typical_files().origin}};
    EXPECT_TRUE(snapshot(dir) == files) << "other files, or other bytes in them";
  }
}

// A FIFO (named pipe) as the injection file is opened for writing alone: the run is never its
// own reader. Before, it held the reading end too: with no reader the records stayed in the
// pipe and the run ended with status 0, and after a reader that stopped early the run blocked
// for good once the pipe was full.
class FifoOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    INJGEN_POSIX_ONLY("a FIFO among the files");
    dir_.write("p.txt", typical_parameter_file(
                            {{test_support::points_record, "100000"}, {test_support::output_name_record, "ff.dat"}}));
    ASSERT_EQ(::mkfifo(dir_.file("ff.dat").c_str(), 0644), 0);
  }
  TempDir dir_;
};

// Refused at once as no such device (the system's ENXIO), before anything is written.
TEST_F(FifoOutput, WithoutAReaderIsNoSuchDevice) {
  RunOptions options = piped("p.txt\n\n");
  options.time_limit_seconds = 60;  // a guard against a run that waits for a reader
  const RunResult run = run_injgen(dir_, options);
  EXPECT_TRUE(is_severe_report(
      run.err, with_dir("kavrel: severe (42): no such device, unit 12, file {dir}/ff.dat\r\r\n", dir_)));
  EXPECT_EQ(run.exit_status, 42);
  EXPECT_EQ(run.out, dialogue_head());
  EXPECT_FALSE(dir_.exists("ff_origin.dat"));
}

// The reader takes the first records and leaves: the next write is refused as a broken pipe,
// and the origin file holds whole records, at least as many as the reader took.
TEST_F(FifoOutput, AReaderThatLeavesEndsTheRunWithABrokenPipe) {
  const int reader = ::open(dir_.file("ff.dat").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RunOptions options = piped("p.txt\n\n");
  options.time_limit_seconds = 60;  // a guard against a run blocked on the full pipe
  InteractiveRun run(dir_, options);
  std::string taken;
  // A guard against a hanging suite, not a timing.
  for (int waited_ms = 0; taken.size() < 1000 && waited_ms < 60000; ++waited_ms) {
    char buffer[1000];
    const ssize_t got = ::read(reader, buffer, sizeof buffer - taken.size());
    if (got > 0) taken.append(buffer, static_cast<std::size_t>(got));
    if (got <= 0) ::usleep(1000);
  }
  ::close(reader);
  const RunResult ended = run.finish();
  EXPECT_TRUE(is_severe_report(
      ended.err, system_line(EPIPE) +
                     with_dir("kavrel: severe (38): error during write, unit 12, file {dir}/ff.dat\r\r\n", dir_)));
  EXPECT_EQ(ended.exit_status, 38);
  const std::vector<std::string> origin = records_of(dir_.read("ff_origin.dat"));
  const std::vector<std::string> read = records_of(taken);
  ASSERT_GE(read.size(), 2u);
  EXPECT_GE(origin.size(), read.size() - 1);
  for (const std::string& record : origin) EXPECT_EQ(record.find("<no record end>"), std::string::npos);
}

TEST(Connections, TrimmedAndShortParameterFileNamesAreFound) {
  // Unquoted, the reader drops the leading blanks itself; quoted, they reach the connection.
  for (const std::string reply : {"   p.txt", "'  p.txt'", "p.txt     "}) {
    SCOPED_TRACE(reply);
    TempDir dir;
    dir.write("p.txt", parameters("inj.dat"));
    const RunResult run = run_injgen(dir, piped(reply + "\n\n"));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  }
}

TEST(Connections, FullPathAtMost256CharactersElseTheNameAsTyped) {
  for (const std::size_t full_length : {std::size_t{256}, std::size_t{257}}) {
    SCOPED_TRACE(full_length);
    TempDir dir;
    const std::string shown_dir = shown_path(dir.path());
    ASSERT_LT(shown_dir.size(), 200u) << "the temporary directory leaves no room for the name";
    const std::string name = "absent.txt";
    const std::string sub(full_length - shown_dir.size() - 2 - name.size(), 'd');
    fs::create_directory(dir.file(sub));
    RunOptions options = piped(name + "\n\n");
    options.working_subdirectory = sub;
    const RunResult run = run_injgen(dir, options);
    const std::string shown = full_length <= 256 ? shown_path(dir.file(sub) + "/" + name) : name;
    const std::string report = channel_report_line(29, 10, shown);
    EXPECT_EQ(run.err.substr(0, report.size()), report);
  }
}

TEST(Connections, FullPathFoldsPointsLexically) {
  TempDir dir;
  fs::create_directory(dir.file("sub"));
  RunOptions options = piped("'../a.txt'\n\n");
  options.working_subdirectory = "sub";
  const RunResult run = run_injgen(dir, options);
  const std::string report = channel_report_line(29, 10, shown_path(dir.file("a.txt")));
  EXPECT_EQ(run.err.substr(0, report.size()), report);
}

TEST(Connections, LongerExistingFilesAreCutBehindTheNewRecords) {
  TempDir dir;
  dir.write("p.txt", parameters("inj.dat"));
  const std::string former(200000, 'x');
  dir.write("inj.dat", former);
  dir.write("inj_origin.dat", former);
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical_files().origin);
}

// Reserved device names stand for a device or the console, not for a file: what each run shows,
// and the files it leaves in its directory.
TEST(Connections, ReservedNamesTakeTheirRecords) {
  const struct {
    std::string reply;                         // the parameter file's name at the prompt
    std::string input;                         // what follows the reply on standard input
    std::string shown_records;                 // between the count report and the farewell
    std::map<std::string, std::string> files;  // everything the directory holds afterwards
  } rows[] = {
      {"p.txt", "\n", "", {{"p.txt", parameters("NUL")}, {"_origin.dat", typical_files().origin}}},
      {"p.txt", "\n", "", {{"p.txt", parameters("nul.dat")}, {"nul_origin.dat", typical_files().origin}}},
      // The injection records on console output, between the count report and the farewell.
      {"p.txt",
       "\n",
       typical_files().injection,
       {{"p.txt", parameters("con.dat")}, {"con_origin.dat", typical_files().origin}}},
      // The thirteen records read from standard input itself, behind the reply.
      {"conin$",
       parameters("inj.dat") + "\n",
       "",
       {{"inj.dat", typical_files().injection}, {"inj_origin.dat", typical_files().origin}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.files.begin()->first + " " + row.files.rbegin()->first);
    TempDir dir;
    if (row.files.count("p.txt") != 0) dir.write("p.txt", row.files.at("p.txt"));
    const RunResult run = run_injgen(dir, piped(row.reply + "\n" + row.input));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, dialogue_head() + typical_reports(row.shown_records) + pause_prompt);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(snapshot(dir) == row.files) << "other files, or other bytes in them";
  }
}

TEST(Connections, TwoRunsMayNameTheNullDeviceAtOnce) {
  TempDir dir;
  dir.write("p.txt", parameters("NUL"));
  dir.write("q.txt", parameters("nul.q"));
  InteractiveRun first(dir, piped("p.txt\n"));
  ASSERT_TRUE(first.read_until(pause_prompt)) << first.out();
  const RunResult second = run_injgen(dir, piped("q.txt\n\n"));
  EXPECT_EQ(second.exit_status, 0) << second.err;
  first.send("\n");
  EXPECT_EQ(first.finish().exit_status, 0);
}

TEST(Connections, WriteRefusedByTheDevice) {
  INJGEN_POSIX_ONLY("/dev/full");
  TempDir dir;
  dir.write("p.txt", parameters("'/dev/full'"));
  const RunResult run = run_injgen(dir, piped("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head() + typical_reports().substr(0, typical_reports().find(" Thank")));
  const std::string report = system_line(ENOSPC) + channel_report_line(38, 12, "/dev/full");
  EXPECT_EQ(run.err.substr(0, report.size()), report);
  EXPECT_EQ(run.exit_status, severe_status(38));
}

// The second run names the file that the first, waiting at its closing pause, still holds.
TEST(Connections, SecondRunOnAHeldOutputFileIsRefused) {
  TempDir dir;
  dir.write("p.txt", parameters("inj.dat"));
  dir.write("q.txt", parameters("inj.dat"));
  InteractiveRun first(dir, piped("p.txt\n"));
  ASSERT_TRUE(first.read_until(pause_prompt)) << first.out();

  const RunResult second = run_injgen(dir, piped("q.txt\n\n"));
  const std::string report = sharing_conflict_line + channel_report_line(30, 12, shown_path(dir.file("inj.dat")));
  EXPECT_EQ(second.err.substr(0, report.size()), report);
  EXPECT_EQ(second.exit_status, severe_status(30));
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);

  first.send("\n");
  const RunResult ended = first.finish();
  EXPECT_EQ(ended.exit_status, 0);
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical_files().origin);
}

// Runs in which permission bits refuse writing: as root they refuse nothing, so the runner
// drops to an unprivileged user.
class ReadOnlyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    INJGEN_POSIX_ONLY("permission bits that refuse another user");
    if (!permission_bits_refuse_unprivileged_runs()) {
      GTEST_SKIP() << "running as root, and no unprivileged user to become who can reach the temporary directory";
    }
  }
  static RunOptions unprivileged(std::string input) {
    RunOptions options = piped(std::move(input));
    options.unprivileged = true;
    return options;
  }
  static void make_read_only(const TempDir& dir, const std::string& name,
                             fs::perms perms = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read) {
    fs::permissions(dir.file(name), perms);
  }
};

TEST_F(ReadOnlyFiles, ReadOnlyParameterFileIsReadWhole) {
  TempDir dir;
  dir.write("p.txt", parameters("inj.dat"));
  make_read_only(dir, "p.txt");
  const RunResult run = run_injgen(dir, unprivileged("p.txt\n\n"));
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, dialogue_head() + typical_reports() + pause_prompt);
  EXPECT_EQ(dir.read("inj.dat"), typical_files().injection);
}

TEST_F(ReadOnlyFiles, ReadOnlyOutputConnectsAndRefusesItsFirstRecord) {
  TempDir dir;
  dir.write("p.txt", parameters("inj.dat"));
  dir.write("inj.dat", "former content\r\n");
  make_read_only(dir, "inj.dat");
  const RunResult run = run_injgen(dir, unprivileged("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head() + typical_reports().substr(0, typical_reports().find(" Thank")));
  const std::string report = channel_report_line(47, 12, dir.file("inj.dat"));
  EXPECT_EQ(run.err.substr(0, report.size()), report);
  EXPECT_EQ(run.exit_status, 47);
  EXPECT_EQ(dir.read("inj.dat"), "former content\r\n");
  EXPECT_EQ(dir.read("inj_origin.dat"), "") << "connected, never written";
}

TEST_F(ReadOnlyFiles, OutputNamedAsAReadOnlyParameterFileIsReadOnlyToo) {
  // Both channels only read the file, which readers may share.
  TempDir dir;
  dir.write("p.txt", parameters("p.txt"));
  make_read_only(dir, "p.txt");
  const RunResult run = run_injgen(dir, unprivileged("p.txt\n\n"));
  const std::string report = channel_report_line(47, 12, dir.file("p.txt"));
  EXPECT_EQ(run.err.substr(0, report.size()), report);
  EXPECT_EQ(run.exit_status, 47);
  EXPECT_EQ(dir.read("p.txt"), parameters("p.txt"));
}

TEST_F(ReadOnlyFiles, AccessRefusedAlsoForReadingAlone) {
  TempDir dir;
  dir.write("p.txt", parameters("inj.dat"));
  dir.write("inj.dat", "former content\r\n");
  make_read_only(dir, "inj.dat", fs::perms::none);
  const RunResult run = run_injgen(dir, unprivileged("p.txt\n\n"));
  EXPECT_EQ(run.out, dialogue_head());
  const std::string report = channel_report_line(9, 12, dir.file("inj.dat"));
  EXPECT_EQ(run.err.substr(0, report.size()), report);
  EXPECT_EQ(run.exit_status, 9);
  EXPECT_FALSE(dir.exists("inj_origin.dat"));
}

}  // namespace
}  // namespace e2e
