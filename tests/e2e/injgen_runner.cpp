// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#include "injgen_runner.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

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

namespace {

constexpr uid_t unprivileged_id = 65534;  // "nobody"

bool become_unprivileged() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(unprivileged_id) == 0 && ::setuid(unprivileged_id) == 0;
}

// The program, where the unprivileged user can run it: a checkout in a private directory (a
// home of mode 0700, as in a container run as root) hides the build tree from that user, so it
// runs a copy in the run's directory, which is opened to all. The copy keeps the file name,
// which the call-chain table shows.
std::string program_for_unprivileged_run(const TempDir& dir, const std::string& program) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(dir.path()) / ".program" / fs::path(program).filename();
  fs::create_directories(copy.parent_path());
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  const fs::perms everyone_runs = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(copy.parent_path(), everyone_runs);
  fs::permissions(copy, everyone_runs);
  return copy.string();
}

// Starts injgen in `dir` on the given standard descriptors, which the child takes over.
pid_t start_injgen(const TempDir& dir, const RunOptions& options, int in, int out, int err) {
  const bool drop = options.unprivileged && ::geteuid() == 0;
  std::string program = options.program.empty() ? INJGEN_PATH : options.program;
  if (drop) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    program = program_for_unprivileged_run(dir, program);
  }
  const std::string name = std::filesystem::path(program).filename().string();
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    // The program starts with the three standard descriptors alone, as from a shell.
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    const std::string work =
        options.working_subdirectory.empty() ? dir.path() : dir.path() + "/" + options.working_subdirectory;
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    if (options.address_space_limit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.address_space_limit);
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.open_files_limit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.open_files_limit);
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (options.file_size_limit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (drop && !become_unprivileged()) ::_exit(125);
    for (const std::string& assignment : options.environment_additions) ::putenv(::strdup(assignment.c_str()));
    // Every signal at its default and none blocked, whatever the test runner was started with.
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) ::signal(signal, SIG_DFL);
    for (int signal : options.ignored_signals) ::signal(signal, SIG_IGN);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.time_limit_seconds > 0) ::alarm(options.time_limit_seconds);
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

RunResult collect(const TempDir& dir, pid_t child, const std::string& err_name) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  RunResult result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.err = dir.read(err_name);
  return result;
}

void write_fully(int fd, const std::string& bytes) {
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

RunResult run_injgen(const TempDir& dir, const RunOptions& options) {
  const std::string out_path = dir.path() + "/.stdout";
  const std::string err_path = dir.path() + "/.stderr";
  const std::string in_path = dir.path() + "/.stdin";
  int input_pipe[2] = {-1, -1};
  int in = -1;
  if (!options.input_path.empty()) {
    in = ::open(options.input_path.c_str(), O_RDONLY);
  } else if (options.input_kind == InputKind::pipe) {
    if (::pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
    in = input_pipe[0];
  } else {
    dir.write(".stdin", options.input);
    in = ::open(in_path.c_str(), O_RDONLY);
  }
  int out = -1;
  int out_reader = -1;
  if (options.output_without_reader || options.output_through_pipe) {
    int output_pipe[2] = {-1, -1};
    if (::pipe2(output_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    out = output_pipe[1];
    if (options.output_without_reader) {
      ::close(output_pipe[0]);
    } else {
      out_reader = output_pipe[0];
    }
  } else {
    out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = start_injgen(dir, options, in, out, err);
  ::close(in), ::close(out), ::close(err);
  if (input_pipe[1] >= 0) {
    write_fully(input_pipe[1], options.input);
    ::close(input_pipe[1]);
  }
  std::string piped_out;
  if (out_reader >= 0) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(out_reader, buffer, sizeof buffer)) != 0;) {
      if (got > 0) piped_out.append(buffer, static_cast<std::size_t>(got));
      if (got < 0 && errno != EINTR) break;
    }
    ::close(out_reader);
  }
  RunResult result = collect(dir, child, ".stderr");
  result.out = out_reader >= 0 ? piped_out : dir.read(".stdout");
  return result;
}

bool permission_bits_refuse_unprivileged_runs() {
  if (::geteuid() != 0) return true;
  // The user must also reach the temporary directory, where every run's directory is made.
  const std::string temporary = std::filesystem::temp_directory_path().string();
  pid_t probe = ::fork();
  if (probe < 0) return false;
  if (probe == 0) ::_exit(become_unprivileged() && ::access(temporary.c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  while (::waitpid(probe, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

InteractiveRun::InteractiveRun(const TempDir& dir, const RunOptions& options) : dir_(dir) {
  static int runs = 0;
  err_name_ = ".stderr-interactive-" + std::to_string(++runs);
  int input_pipe[2] = {-1, -1};
  int output_pipe[2] = {-1, -1};
  if (::pipe2(input_pipe, O_CLOEXEC) != 0 || ::pipe2(output_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  int err = ::open(dir.file(err_name_).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = start_injgen(dir, options, input_pipe[0], output_pipe[1], err);
  ::close(input_pipe[0]), ::close(output_pipe[1]), ::close(err);
  to_child_ = input_pipe[1];
  from_child_ = output_pipe[0];
  send(options.input);
}

InteractiveRun::~InteractiveRun() {
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool InteractiveRun::read_until(const std::string& text) {
  const auto ends_with_text = [&] {
    return out_.size() >= text.size() && out_.compare(out_.size() - text.size(), text.size(), text) == 0;
  };
  for (int waited_ms = 0; !ends_with_text();) {
    struct pollfd ready {from_child_, POLLIN, 0};
    int got = ::poll(&ready, 1, 100);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {
      if ((waited_ms += 100) >= 60000) return false;
      continue;
    }
    char buffer[4096];
    ssize_t bytes = ::read(from_child_, buffer, sizeof buffer);
    if (bytes <= 0) return false;
    out_.append(buffer, static_cast<std::size_t>(bytes));
  }
  return true;
}

void InteractiveRun::send(const std::string& bytes) { write_fully(to_child_, bytes); }

void InteractiveRun::signal(int signal_number) { ::kill(pid_, signal_number); }

bool InteractiveRun::stop() {
  ::kill(pid_, SIGSTOP);
  // Without reaping: finish() still collects the end of the run.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  return info.si_code == CLD_STOPPED;
}

void InteractiveRun::resume() { ::kill(pid_, SIGCONT); }

RunResult InteractiveRun::finish() {
  ::close(to_child_);
  to_child_ = -1;
  read_until(std::string(1, '\0') + "never written");
  RunResult result = collect(dir_, pid_, err_name_);
  pid_ = -1;
  result.out = out_;
  return result;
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
