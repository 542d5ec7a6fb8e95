// The harness's platform layer on POSIX: the program under test is a process of this machine.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "injgen_runner.h"

namespace e2e {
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

void set_limit(int resource, long value) {
  if (value <= 0) return;
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(value);
  ::setrlimit(resource, &limit);
}

}  // namespace

std::string shipped_program() { return INJGEN_PATH; }

std::string test_hooks_program() { return INJGEN_TEST_HOOKS_PATH; }

std::string injplot_program() { return INJPLOT_PATH; }

bool argument_reaches_program(const std::string&) { return true; }

std::string shown_path(const std::string& path) { return path; }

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

namespace detail {

ProgramProcess start_program(const TempDir& dir, const RunOptions& options, int in, int out, int err) {
  const bool drop = options.unprivileged && ::geteuid() == 0;
  std::string program = options.program.empty() ? shipped_program() : options.program;
  if (drop) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    program = program_for_unprivileged_run(dir, program);
  }
  const std::string name = std::filesystem::path(program).filename().string();
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    prepare_program_child(dir, options, in, out, err);
    set_limit(RLIMIT_AS, options.address_space_limit);
    set_limit(RLIMIT_NOFILE, options.open_files_limit);
    set_limit(RLIMIT_FSIZE, options.file_size_limit);
    if (drop && !become_unprivileged()) ::_exit(125);
    for (int signal : options.ignored_signals) (void)::signal(signal, SIG_IGN);
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramProcess process;
  process.child = child;
  process.time_limit_seconds = options.time_limit_seconds;
  return process;
}

void wait_for_end(const TempDir&, ProgramProcess& process, RunResult& result) {
  int status = 0;
  bool reaped = false;
  // Killed from here, past its time limit: every signal the program could be sent instead, an
  // alarm among them, is one that it handles, and a handler that hangs would keep it from it.
  if (process.time_limit_seconds > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(process.time_limit_seconds);
    for (;;) {
      const pid_t ended = ::waitpid(process.child, &status, WNOHANG);
      reaped = ended == process.child;
      if (reaped || (ended < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(process.child, SIGKILL);
        break;
      }
      ::usleep(1000);
    }
  }
  while (!reaped && ::waitpid(process.child, &status, 0) < 0 && errno == EINTR) {
  }
  process.child = -1;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

bool signal_program(const ProgramProcess& process, int signal_number) {
  return process.child > 0 && ::kill(process.child, signal_number) == 0;
}

bool wait_until_stopped(const ProgramProcess& process) {
  // Without reaping: wait_for_end still collects the end of the run.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(process.child), &info, WSTOPPED | WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  return info.si_code == CLD_STOPPED;
}

void kill_run(ProgramProcess& process) {
  if (process.child <= 0) return;
  ::kill(process.child, SIGKILL);
  int status = 0;
  while (::waitpid(process.child, &status, 0) < 0 && errno == EINTR) {
  }
  process.child = -1;
}

}  // namespace detail
}  // namespace e2e
