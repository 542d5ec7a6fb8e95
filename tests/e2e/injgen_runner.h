// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#pragma once

#include <string>
#include <vector>

#include "parameters.h"
#include "temp_dir.h"

namespace e2e {

// The program under test runs on Windows, under wine, rather than on this machine itself: the
// harness was built with its wine part (program_process_wine.cpp). Decided when it is built.
#ifdef INJGEN_E2E_UNDER_WINE
inline constexpr bool windows_target = true;
#else
inline constexpr bool windows_target = false;
#endif

using test_support::parameter_file;
using test_support::replace_dir;
using test_support::TempDir;
using test_support::typical_parameter_file;
using test_support::typical_records;

enum class InputKind { pipe, file };

// How a run is started. The options marked POSIX only have no meaning for a Windows program;
// the wine part of the harness refuses them, so that a test that needs one is skipped there.
struct RunOptions {
  std::string input;  // standard input bytes
  InputKind input_kind = InputKind::pipe;
  std::vector<std::string> environment_additions;  // "NAME=value"
  long address_space_limit = 0;                    // bytes, 0 for none (POSIX only)
  long open_files_limit = 0;                       // descriptors, 0 for none (POSIX only)
  std::string working_subdirectory;                // relative to the run's directory, empty for the directory itself
  // As root, run as an unprivileged user, so that permission bits refuse access as they do
  // for everyone else; the run's directory is opened to all for it. Unchanged when not root.
  // POSIX only.
  bool unprivileged = false;
  std::string program;                 // the program to run; empty for the shipped injgen
  std::string input_path;              // standard input opened from this path instead of `input`
  bool output_without_reader = false;  // standard output a pipe whose read end is closed
  bool output_through_pipe = false;    // standard output a pipe read to its end, not a file
  // Standard output this file of the run's directory, opened for appending as a shell's >> opens
  // it, and left as the run leaves it (RunResult::out stays empty).
  std::string output_appended_to;
  long file_size_limit = 0;  // bytes, 0 for none (POSIX only)
  // Started with these ignored, as by nohup; all others at their default (POSIX only).
  std::vector<int> ignored_signals;
  std::vector<std::string> arguments;  // after the program's name; none by default
  // A run still going then is killed (SIGKILL on POSIX; a guard against a hang); 0 for none.
  unsigned time_limit_seconds = 0;
  // Standard descriptors (0, 1, 2) closed when the program starts, as by the shell's <&- and >&-.
  std::vector<int> closed_streams;
};

// Standard input from a pipe whose writer closes after `input`.
RunOptions piped(std::string input);
// Standard input redirected from a file holding `input`.
RunOptions redirected(std::string input);

struct RunResult {
  std::string out;
  std::string err;
  // The whole status the program ended with: 8 bits on POSIX, 32 on Windows (3221225501 for a
  // severe 29). -1 when it was ended by a signal, or by the time limit of a run under wine.
  long long exit_status = -1;
  int signal = 0;
};

// Runs injgen with the working directory `dir`.
RunResult run_injgen(const TempDir& dir, const RunOptions& options);

// The names of `dir` but its dot files: what a user's `ls` shows a run left.
std::vector<std::string> visible_listing(const TempDir& dir);

// Every name of `dir`, dot files too (a temporary left behind), but the harness's own
// (.stdout, .stderr, .status ...).
std::vector<std::string> listing_with_dot_files(const TempDir& dir);

// The shipped program and its test build (platform/test_hooks.h), as this harness runs them.
std::string shipped_program();
std::string test_hooks_program();

// A path of this machine as the program under test shows it in its reports: itself on POSIX,
// the drive Z: that wine gives the root directory, with back slashes, on Windows.
std::string shown_path(const std::string& path);

// `text` with every "{dir}" and the path that follows it up to a blank or a line end replaced
// by shown_path of the directory's path and that path: the expected text of a report that
// names a file of the directory.
std::string with_dir(const std::string& text, const TempDir& dir);

// True when a run with `unprivileged` set is refused by permission bits (false when the
// process is root and cannot become another user, or that user cannot reach the temporary
// directory; and on Windows).
bool permission_bits_refuse_unprivileged_runs();

namespace detail {

// The harness's platform layer: how the program under test is started, waited for and
// signalled. program_process_posix.cpp runs it on this machine; program_process_wine.cpp
// runs a Windows build under wine, through cmd.exe, which keeps its whole exit status.
struct ProgramProcess {
  int child = -1;                   // the process this harness started and reaps; -1 once reaped
  unsigned time_limit_seconds = 0;  // on POSIX: killed when still going after this long; 0 for no limit
  std::string status_name;          // under wine: the file of the run's directory that gets the status
  std::string program_name;         // under wine: the program's file name, by which its process is found
};

// In a child just forked to become the program: takes `in`, `out` and `err` as its standard
// descriptors (but those of `closed_streams`) and closes every other, as from a shell; enters
// the run's directory (or ends the
// child with 126); adds the run's environment; and puts every signal at its default with none
// blocked, whatever the test runner was started with. Shared by both platform layers.
void prepare_program_child(const TempDir& dir, const RunOptions& options, int in, int out, int err);

// Starts the program in `dir` on the given standard descriptors, which it takes over; no other
// descriptor of this process reaches it. Throws when it cannot be started.
ProgramProcess start_program(const TempDir& dir, const RunOptions& options, int in, int out, int err);

// Waits until the run has ended and fills the exit status and signal of `result`.
void wait_for_end(const TempDir& dir, ProgramProcess& process, RunResult& result);

// Sends `signal_number` to the program itself, not to what started it. False when it has
// ended already.
bool signal_program(const ProgramProcess& process, int signal_number);

// Returns once the program is stopped by SIGSTOP; false when it had ended instead.
bool wait_until_stopped(const ProgramProcess& process);

// Ends a run that is still going, and whatever it started, and reaps it.
void kill_run(ProgramProcess& process);

}  // namespace detail

// A run whose standard input and output are pipes that the test holds: it answers the
// program's prompts one by one and keeps the run waiting as long as it likes. `input` of the
// options is sent at the start; standard error goes to a file of the run's directory.
class InteractiveRun {
 public:
  InteractiveRun(const TempDir& dir, const RunOptions& options);
  ~InteractiveRun();  // a run still going is killed
  InteractiveRun(const InteractiveRun&) = delete;
  InteractiveRun& operator=(const InteractiveRun&) = delete;

  // Reads standard output until all it has read ends with `text`, which must come after the
  // first `after` bytes of it. False when the output ends first, or after a minute without it
  // (a guard against a hanging suite, not a timing).
  bool read_until(const std::string& text, std::size_t after = 0);
  const std::string& out() const { return out_; }
  // Reads standard output until the run closes it, as it does when it ends, and leaves standard
  // input open. False after a minute without that. After a signal: where an event reaches the
  // program on a thread of its own (Windows), the end of the input must not overtake it.
  bool read_to_end();
  void send(const std::string& bytes);
  // Sends `signal_number` to the program itself. Under wine, SIGINT is control-C.
  void signal(int signal_number);
  // Stops the run (SIGSTOP) and returns once it is stopped; false when it had ended instead.
  bool stop();
  // Lets a stopped run go on (SIGCONT); signals sent while it was stopped then take effect.
  void resume();
  // Closes standard input, reads the output to its end and waits for the run to end.
  RunResult finish();

 private:
  const TempDir& dir_;
  std::string err_name_;
  detail::ProgramProcess process_;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string out_;
};

// The bytes of a file of the source tree, by its path relative to the top.
std::string source_file(const std::string& relative_path);

// The records of a file, without their record ends; a last one without its record end is shown
// with "<no record end>" behind it.
std::vector<std::string> records_of(const std::string& file);

// The console records up to the prompt, as every run writes them.
std::string dialogue_head();
// The console records of the typical run (typical_parameters()) from the count report to the
// farewell, with `between` after the count report.
std::string typical_reports(const std::string& between = "");
inline const std::string pause_prompt = "Kelvaro Pause - Enter command<CR> or <CR> to continue.\n";

}  // namespace e2e
