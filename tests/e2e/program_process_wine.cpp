// The harness's platform layer for a Windows build: the program under test runs under wine.
//
// Each run is `tools/windows-run.sh cmd.exe /v:on /c "PROGRAM & echo !ERRORLEVEL!>STATUS"` in a
// process group of its own (piped input goes through injgen_pipe_input.exe, which starts the
// program): wine's own exit status is 8 bits wide, while cmd.exe sees the
// program's whole 32-bit status and leaves it in a file of the run's directory. The program
// inherits the standard streams through cmd.exe, and is signalled as the process of the group
// whose command line names it (wine turns SIGINT into control-C). windows-run.sh puts the
// run under a time limit, in the wine prefix that INJGEN_WINEPREFIX names, passed on with the
// environment: under tools/windows-check.sh the check's own.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "injgen_runner.h"

namespace e2e {
namespace {

// The directory of the Windows build under test, named by INJGEN_E2E_WINDOWS_BUILD.
std::string windows_build() {
  const char* build = std::getenv("INJGEN_E2E_WINDOWS_BUILD");
  if (build == nullptr || *build == '\0') {
    throw std::runtime_error("INJGEN_E2E_WINDOWS_BUILD names no Windows build directory");
  }
  return build;
}

// cmd.exe of the system directory, never one that a test plants in the run's directory.
const char* const command_processor = "C:\\windows\\system32\\cmd.exe";

// What /proc tells of process `pid`: its process group and its state letter; false when it has
// ended.
bool process_status(int pid, int& group, char& state) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // pid (command) state ppid pgrp ...: the command may hold blanks and parentheses.
  const std::size_t after_command = line.rfind(')');
  if (after_command == std::string::npos) return false;
  std::istringstream fields(line.substr(after_command + 1));
  int parent = 0;
  fields >> state >> parent >> group;
  return static_cast<bool>(fields);
}

// The first word of the command line of process `pid`: under wine, the Windows path of the
// program it runs.
std::string program_of(int pid) {
  std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
  std::string first;
  std::getline(cmdline, first, '\0');
  return first;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process of the run's group that runs the program itself, or -1 when there is none (yet,
// or any more).
int program_process(const detail::ProgramProcess& process) {
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(processes)) {
    const int pid = std::atoi(entry->d_name);
    int group = 0;
    char state = 0;
    if (pid <= 0 || !process_status(pid, group, state) || group != process.child) continue;
    if (state != 'Z' && base_name(program_of(pid)) == process.program_name) {
      found = pid;
      break;
    }
  }
  ::closedir(processes);
  return found;
}

// Waits for the program's process to appear: cmd.exe starts it a moment after the run begins.
// A guard against a run that never starts it, not a timing.
int wait_for_program(const detail::ProgramProcess& process) {
  for (int waited_ms = 0; waited_ms < 30000; waited_ms += 10) {
    const int pid = program_process(process);
    if (pid > 0) return pid;
    // Without reaping: a run that has ended will not start the program any more.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(process.child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0) {
      return -1;
    }
    ::usleep(10000);
  }
  return -1;
}

// The characters that cmd.exe reads as more than themselves in an unquoted word.
constexpr std::string_view special_to_cmd = " \t\"&|<>^%!()";

// A path that cmd.exe takes as one word without quotes: quoting it would be quoted again on
// the way through wine.
std::string plain_word(const std::string& path) {
  if (path.find_first_of(special_to_cmd) != std::string::npos) {
    throw std::runtime_error("a path cmd.exe cannot take unquoted: " + path);
  }
  return path;
}

}  // namespace

std::string shipped_program() { return windows_build() + "/injgen.exe"; }

std::string test_hooks_program() { return windows_build() + "/injgen_test_hooks.exe"; }

std::string injplot_program() { return windows_build() + "/injplot.exe"; }

bool argument_reaches_program(const std::string& argument) {
  return !argument.empty() && argument.find_first_of(special_to_cmd) == std::string::npos;
}

std::string shown_path(const std::string& path) {
  std::string shown = "Z:" + path;
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  return shown;
}

bool permission_bits_refuse_unprivileged_runs() { return false; }

namespace detail {

ProgramProcess start_program(const TempDir& dir, const RunOptions& options, int in, int out, int err) {
  // windows-run.sh limits the time of every run.
  if (options.address_space_limit != 0 || options.open_files_limit != 0 || options.file_size_limit != 0 ||
      options.unprivileged || !options.ignored_signals.empty()) {
    throw std::logic_error("a POSIX-only run option for a Windows program: skip the test on Windows");
  }
  static int runs = 0;
  ProgramProcess process;
  process.status_name = ".status-" + std::to_string(++runs);
  const std::string program = options.program.empty() ? shipped_program() : options.program;
  process.program_name = base_name(program);
  // Piped input goes through a pipe of the system's own (windows_pipe_input.cpp).
  const bool piped_input = options.input_kind == InputKind::pipe && options.input_path.empty();
  std::string started = (piped_input ? plain_word(shown_path(windows_build() + "/injgen_pipe_input.exe")) + " " : "") +
                        plain_word(shown_path(std::filesystem::absolute(program).string()));
  for (const std::string& argument : options.arguments) started += " " + plain_word(argument);
  const std::string command = started + " & echo !ERRORLEVEL!>" + plain_word(shown_path(dir.file(process.status_name)));
  const std::string runner = std::string(INJGEN_SOURCE_DIR) + "/tools/windows-run.sh";

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // wine passes the environment on to the Windows side.
    prepare_program_child(dir, options, in, out, err);
    ::execl(runner.c_str(), "windows-run.sh", command_processor, "/v:on", "/c", command.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The time limit's own group, which the whole run belongs to; also set here, so that it is
  // in place before anything signals the group.
  ::setpgid(child, child);
  process.child = child;
  return process;
}

void wait_for_end(const TempDir& dir, ProgramProcess& process, RunResult& result) {
  int status = 0;
  while (::waitpid(process.child, &status, 0) < 0 && errno == EINTR) {
  }
  process.child = -1;
  // 124: the time limit ended the run; no status was left.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 124) return;
  std::istringstream shown(dir.read(process.status_name));
  long long level = 0;
  if (!(shown >> level)) return;
  // cmd.exe shows the status as a signed 32-bit number.
  result.exit_status = level < 0 ? level + (1LL << 32) : level;
}

bool signal_program(const ProgramProcess& process, int signal_number) {
  if (process.child <= 0) return false;
  const int pid = wait_for_program(process);
  return pid > 0 && ::kill(pid, signal_number) == 0;
}

bool wait_until_stopped(const ProgramProcess& process) {
  const int pid = program_process(process);
  for (int waited_ms = 0; pid > 0 && waited_ms < 60000; waited_ms += 1) {
    int group = 0;
    char state = 0;
    if (!process_status(pid, group, state)) return false;
    if (state == 'T') return true;
    ::usleep(1000);
  }
  return false;
}

void kill_run(ProgramProcess& process) {
  if (process.child <= 0) return;
  // The whole group: the time limit, wine's launcher, cmd.exe and the program. The wine server
  // runs in a session of its own and is not touched.
  ::kill(-process.child, SIGKILL);
  int status = 0;
  while (::waitpid(process.child, &status, 0) < 0 && errno == EINTR) {
  }
  process.child = -1;
}

}  // namespace detail
}  // namespace e2e
