// A run started with standard input, output or error closed: no file the run opens takes the
// stream's number, so no report and no summary lands in a file, and a read or write of the
// closed stream fails as it would on the closed descriptor.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "typical_files.h"

namespace e2e {
namespace {

// The files a run leaves in its directory, the runner's own aside.
std::map<std::string, std::string> files_of(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.listing()) {
    if (name.rfind(".std", 0) != 0 && name.rfind(".status", 0) != 0) files[name] = dir.read(name);
  }
  return files;
}

const std::string complete_run = typical_parameter_file();
// Record 13 names a folder that does not exist: the run fails connecting the injection file,
// after the parameter file took the lowest free descriptor.
const std::string failing_run = typical_parameter_file({{test_support::output_name_record, "'nodir/inj.dat'"}});

struct ClosedStreamCase {
  std::string name;
  std::vector<int> closed;
  std::vector<std::string> arguments;  // none: the dialogue
  std::string parameters;              // p.txt
  int severe;                          // the number of the severe report that ends the run; 0 for status 0
  // Standard error: the dialogue's report line after its system line, or a scripted run's one
  // line whole; "" for nothing at all.
  std::string report;
  bool files_written;  // both output files complete; otherwise none is created
};

// Each closed stream, with the run that used to write into the file that took its number:
// `injgen p.txt >&-` appended its summary to p.txt, `<&- >&- 2>&-` put it over the start of
// inj.dat, and `2>&-` put a failing run's report at the end of p.txt. Now p.txt stays as it was,
// the output files are complete or absent, and the closed stream's own failure is reported as
// it always was: a read of closed input or a write to closed output is refused (EBADF).
TEST(ClosedStreams, NoFileTakesTheNumberOfAClosedStream) {
  // Under wine, cmd.exe, through which the harness starts a Windows program, does not end when
  // a stream it is to pass on is closed. Windows never gives a closed stream's place to a file:
  // its builds refuse the write (38 on CONOUT$, "Invalid handle.") as they always have.
  INJGEN_POSIX_ONLY("streams closed by the shell");
  const std::string write_refused = "kavrel: severe (38): error during write, unit -1, file CONOUT$\r\r\n";
  const std::string scripted = "p.txt";
  const ClosedStreamCase cases[] = {
      {"scripted, output closed",
       {1},
       {scripted},
       complete_run,
       38,
       "injgen: standard output: " + std::string(std::strerror(EBADF)) + "\n",
       true},
      {"scripted, input closed", {0}, {scripted}, complete_run, 0, "", true},
      {"scripted, error closed, failing", {2}, {scripted}, failing_run, 29, "", false},
      {"scripted, error closed", {2}, {scripted}, complete_run, 0, "", true},
      {"scripted, all three closed", {0, 1, 2}, {scripted}, complete_run, 38, "", true},
      {"dialogue, input closed",
       {0},
       {},
       complete_run,
       39,
       "kavrel: severe (39): error during read, unit -4, file CONIN$\r\r\n",
       false},
      {"dialogue, output closed", {1}, {}, complete_run, 38, write_refused, false},
      {"dialogue, error closed, failing", {2}, {}, failing_run, 29, "", false},
      {"dialogue, error closed", {2}, {}, complete_run, 0, "", true},
      // The banner is refused before anything is read.
      {"dialogue, all three closed", {0, 1, 2}, {}, complete_run, 38, "", false},
  };
  for (const ClosedStreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("p.txt", c.parameters);
    RunOptions options = piped(c.arguments.empty() ? "p.txt\n\n" : "");
    options.closed_streams = c.closed;
    options.arguments = c.arguments;
    const RunResult run = run_injgen(dir, options);
    EXPECT_EQ(run.exit_status, c.severe == 0 ? 0 : severe_status(c.severe)) << run.err;
    std::map<std::string, std::string> expected{{"p.txt", c.parameters}};
    if (c.files_written) {
      expected["inj.dat"] = test_support::typical_files().injection;
      expected["inj_origin.dat"] = test_support::typical_files().origin;
    }
    EXPECT_TRUE(files_of(dir) == expected) << "other files, or other bytes in them";
    // Without a report line, standard error was closed (what the run wrote to it went nowhere)
    // or nothing failed.
    if (c.report.empty()) {
      EXPECT_EQ(run.err, "");
    } else if (c.report.rfind("injgen: ", 0) == 0) {
      EXPECT_EQ(run.err, c.report);
    } else {
      EXPECT_TRUE(is_severe_report(run.err, system_line(EBADF) + c.report));
    }
  }
}

}  // namespace
}  // namespace e2e
