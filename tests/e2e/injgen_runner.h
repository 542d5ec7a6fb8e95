// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

enum class InputKind { pipe, file };

struct RunOptions {
  std::string input;                 // standard input bytes
  InputKind input_kind = InputKind::pipe;
  std::vector<std::string> environment_additions;  // "NAME=value"
  long address_space_limit = 0;      // bytes, 0 for none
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

// The thirteen records of a parameter file, each followed by CR LF or LF.
std::string parameter_file(const std::vector<std::string>& records, const std::string& line_end = "\n");

// The bytes of a file of the source tree, by its path relative to the top.
std::string source_file(const std::string& relative_path);

// The console records up to the prompt, as every run writes them.
std::string dialogue_head();
inline const std::string pause_prompt = "Kelvaro Pause - Enter command<CR> or <CR> to continue.\n";

}  // namespace e2e
