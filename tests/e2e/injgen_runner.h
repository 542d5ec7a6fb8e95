// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#pragma once

#include <string>
#include <vector>

#include "devices.h"
#include "parameters.h"
#include "temp_dir.h"

namespace e2e {

using test_support::absent_device;
using test_support::parameter_file;
using test_support::replace_dir;
using test_support::TempDir;
using test_support::typical_parameter_file;
using test_support::typical_records;

enum class InputKind { pipe, file };

struct RunOptions {
  std::string input;                 // standard input bytes
  InputKind input_kind = InputKind::pipe;
  std::vector<std::string> environment_additions;  // "NAME=value"
  long address_space_limit = 0;      // bytes, 0 for none
  long open_files_limit = 0;         // descriptors, 0 for none
  std::string working_subdirectory;  // relative to the run's directory, empty for the directory itself
  // As root, run as an unprivileged user, so that permission bits refuse access as they do
  // for everyone else; the run's directory is opened to all for it. Unchanged when not root.
  bool unprivileged = false;
  std::string program;               // the program to run; empty for the shipped injgen
  std::string input_path;            // standard input opened from this path instead of `input`
  bool output_without_reader = false;  // standard output a pipe whose read end is closed
  bool output_through_pipe = false;    // standard output a pipe read to its end, not a file
  long file_size_limit = 0;          // bytes, 0 for none
  std::vector<int> ignored_signals;  // started with these ignored, as by nohup; all others at their default
  std::vector<std::string> arguments;  // after the program's name; none by default
  unsigned time_limit_seconds = 0;   // a run still going then ends by SIGALRM (a guard against a hang); 0 for none
};

// Standard input from a pipe whose writer closes after `input`.
RunOptions piped(std::string input);
// Standard input redirected from a file holding `input`.
RunOptions redirected(std::string input);

struct RunResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when ended by a signal
  int signal = 0;
};

// Runs injgen with the working directory `dir`.
RunResult run_injgen(const TempDir& dir, const RunOptions& options);

// True when a run with `unprivileged` set is refused by permission bits (false when the
// process is root and cannot become another user, or that user cannot reach the temporary
// directory).
bool permission_bits_refuse_unprivileged_runs();

// A run whose standard input and output are pipes that the test holds: it answers the
// program's prompts one by one and keeps the run waiting as long as it likes. `input` of the
// options is sent at the start; standard error goes to a file of the run's directory.
class InteractiveRun {
 public:
  InteractiveRun(const TempDir& dir, const RunOptions& options);
  ~InteractiveRun();  // a run still going is killed
  InteractiveRun(const InteractiveRun&) = delete;
  InteractiveRun& operator=(const InteractiveRun&) = delete;

  // Reads standard output until all it has read ends with `text`. False when the output ends
  // first, or after a minute without it (a guard against a hanging suite, not a timing).
  bool read_until(const std::string& text);
  const std::string& out() const { return out_; }
  void send(const std::string& bytes);
  // Sends `signal_number` to the run.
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
  int pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string out_;
};

// The bytes of a file of the source tree, by its path relative to the top.
std::string source_file(const std::string& relative_path);

// The console records up to the prompt, as every run writes them.
std::string dialogue_head();
inline const std::string pause_prompt = "Kelvaro Pause - Enter command<CR> or <CR> to continue.\n";

}  // namespace e2e
