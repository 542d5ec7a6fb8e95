// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#include "injgen_runner.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "injgen-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Read-only files in the directory must not stop the clean-up.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

RunOptions piped(std::string input) {
  RunOptions options;
  options.input = std::move(input);
  return options;
}

RunOptions redirected(std::string input) {
  RunOptions options = piped(std::move(input));
  options.input_kind = InputKind::file;
  return options;
}

RunResult run_injgen(const TempDir& dir, const RunOptions& options) {
  const std::string out_path = dir.path() + "/.stdout";
  const std::string err_path = dir.path() + "/.stderr";
  const std::string in_path = dir.path() + "/.stdin";
  int input_pipe[2] = {-1, -1};
  if (options.input_kind == InputKind::pipe) {
    if (::pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
  } else {
    dir.write(".stdin", options.input);
  }

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int in = options.input_kind == InputKind::pipe ? input_pipe[0] : ::open(in_path.c_str(), O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    if (input_pipe[1] >= 0) ::close(input_pipe[1]);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    if (options.address_space_limit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.address_space_limit);
      ::setrlimit(RLIMIT_AS, &limit);
    }
    for (const std::string& assignment : options.environment_additions) ::putenv(::strdup(assignment.c_str()));
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(INJGEN_PATH, "injgen", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (options.input_kind == InputKind::pipe) {
    ::close(input_pipe[0]);
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < options.input.size()) {
      ssize_t put = ::write(input_pipe[1], options.input.data() + done, options.input.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(input_pipe[1]);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  RunResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = dir.read(".stdout");
  result.err = dir.read(".stderr");
  return result;
}

std::string parameter_file(const std::vector<std::string>& records, const std::string& line_end) {
  std::string text;
  for (const std::string& record : records) text += record + line_end;
  return text;
}

std::string source_file(const std::string& relative_path) {
  std::ifstream in(std::string(INJGEN_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string dialogue_head() {
  return " This program will create a file containing injection points\r\n"
         " for Fluent.  The user specifies the number of points desired\r\n"
         " as well as the desired plane (x-y, x-z, or y-z).  The program\r\n"
         " will write the output file to the user-specified name.\r\n"
         " \r\n"
         " What is the input file name?\r\n";
}

}  // namespace e2e
