// What only a Windows build does: names with drives and back slashes, and the closing pause's
// commands through cmd.exe.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"
#include "typical_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::typical_files;
using test_support::TypicalFiles;

std::string parameters(const std::string& output_name) {
  return typical_parameter_file({{test_support::output_name_record, output_name}});
}

const std::string typical_console = dialogue_head() + typical_reports();

// A back slash separates directories; the origin file's name is everything before the first
// point of the output name, so runs.2\inj.dat has its origin file runs_origin.dat here.
TEST(WindowsNames, BackSlashSeparatesDirectories) {
  INJGEN_WINDOWS_ONLY("the back slash as a separator");
  const TypicalFiles& typical = typical_files();
  TempDir dir;
  fs::create_directory(dir.file("runs.2"));
  dir.write("p.txt", parameters("'runs.2\\inj.dat'"));
  const RunResult run = run_injgen(dir, piped("p.txt\r\n\r\n"));
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.read("runs.2/inj.dat"), typical.injection);
  EXPECT_EQ(dir.read("runs_origin.dat"), typical.origin);
}

// A name with a drive is full already, and is shown as it was given.
TEST(WindowsNames, NameWithADriveIsItsOwnFullPath) {
  INJGEN_WINDOWS_ONLY("drive letters");
  TempDir dir;
  dir.write("p.txt", parameters("'C:\\injgen-no-such-directory\\inj.dat'"));
  const RunResult run = run_injgen(dir, piped("p.txt\r\n"));
  EXPECT_TRUE(is_severe_report(run.err, channel_report_line(29, 12, "C:\\injgen-no-such-directory\\inj.dat")));
  EXPECT_EQ(run.exit_status, 3221225501LL);
  // Both separators are the same to the system; the full path shows its own.
  const RunResult mixed = run_injgen(dir, piped("'sub/a.txt'\r\n"));
  EXPECT_TRUE(is_severe_report(mixed.err, with_dir(channel_report_line(29, 10, "{dir}/sub/a.txt"), dir)));
}

// A run held at its pause, answered one reply at a time.
class WindowsPause : public ::testing::Test {
 protected:
  void start(const RunOptions& options) {
    dir.write("p.txt", parameters("inj.dat"));
    run = std::make_unique<InteractiveRun>(dir, options);
    ASSERT_TRUE(run->read_until(typical_console + pause_prompt)) << run->out();
  }
  // Sends `reply`, reads up to the next prompt and returns what the command showed.
  std::string answer(const std::string& reply) {
    const std::size_t before = run->out().size();
    run->send(reply);
    EXPECT_TRUE(run->read_until(pause_prompt, before)) << run->out();
    return run->out().substr(before, run->out().size() - before - pause_prompt.size());
  }

  TempDir dir;
  std::unique_ptr<InteractiveRun> run;
};

TEST_F(WindowsPause, DirAndEchoRunThroughTheCommandProcessor) {
  INJGEN_WINDOWS_ONLY("cmd.exe");
  start(piped("p.txt\r\n"));
  // The reply reaches cmd.exe with its line end, which wine's cmd.exe answers with empty lines.
  EXPECT_EQ(answer("echo at the pause\r\n").rfind("at the pause\r\n", 0), 0u);
  const std::string listing = answer("dir /b\r\n");
  EXPECT_NE(listing.find("inj.dat\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("inj_origin.dat\r\n"), std::string::npos) << listing;
  // Every record is on file while the pause waits.
  const TypicalFiles& typical = typical_files();
  EXPECT_EQ(dir.read("inj.dat"), typical.injection);
  EXPECT_EQ(dir.read("inj_origin.dat"), typical.origin);
  run->send("\r\n");
  const RunResult ended = run->finish();
  EXPECT_EQ(ended.exit_status, 0);
  EXPECT_EQ(ended.err, "");
}

// Without COMSPEC the command processor is cmd.exe of the system directory: a cmd.exe in the
// current directory, where anyone may have put it, must not run. The planted one is this
// program itself, which would show its banner.
TEST_F(WindowsPause, CmdExeInTheCurrentDirectoryDoesNotRun) {
  INJGEN_WINDOWS_ONLY("cmd.exe");
  fs::copy_file(shipped_program(), dir.file("cmd.exe"));
  RunOptions options = piped("p.txt\r\n");
  options.environment_additions = {"COMSPEC=C:\\injgen-no-such-directory\\cmd.exe"};
  start(options);
  EXPECT_EQ(answer("echo from the system's own\r\n").rfind("from the system's own\r\n", 0), 0u);
  run->send("\r\n");
  const RunResult ended = run->finish();
  EXPECT_EQ(ended.exit_status, 0);
  EXPECT_EQ(ended.out.find(" This program", 1), std::string::npos) << ended.out;
}

}  // namespace
}  // namespace e2e
