// Error descriptions, the command processor and the end of the process on Win32.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/system_calls.h"
#ifdef INJGEN_TEST_HOOKS
#include "platform/test_hooks.h"
#endif

namespace platform {
namespace {

// The value of an environment variable; empty when it is not set.
std::string environment_value(const char* name) {
  std::string value(MAX_PATH, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.assign(length, '\0');
  }
  return {};
}

// cmd.exe of the system directory. Never looked for in the current directory or along PATH:
// a program of that name planted there would run with the user's rights.
std::string system_command_processor() {
  char directory[MAX_PATH + 1];
  UINT length = ::GetSystemDirectoryA(directory, sizeof directory);
  if (length == 0 || length >= sizeof directory) return {};
  return std::string(directory, length) + "\\cmd.exe";
}

// Starts `program` with the arguments "/c" and `command` in this console and waits for it.
// False when it cannot be started.
bool run_with(const std::string& program, const std::string& command) {
  if (program.empty()) return false;
  std::string line = "\"" + program + "\" /c " + command;
  std::vector<char> writable(line.begin(), line.end());
  writable.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!detail::system_calls.create_process(program.c_str(), writable.data(), &startup, &started)) return false;
  ::CloseHandle(started.hThread);
  detail::system_calls.wait_for_process(started.hProcess);
  ::CloseHandle(started.hProcess);
  return true;
}

}  // namespace

std::string describe_error(int native_error) {
  char text[1024];
  DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(native_error), 0, text, sizeof text, nullptr);
  return std::string(text, length);
}

std::size_t describe_error_signal_safe(int native_error, char* buffer, std::size_t size) {
  // Into the caller's buffer: the system allocates nothing for it.
  return ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                          static_cast<DWORD>(native_error), 0, buffer, static_cast<DWORD>(size), nullptr);
}

void run_system_command(const std::string& command) {
  if (run_with(environment_value("COMSPEC"), command)) return;
  run_with(system_command_processor(), command);
}

[[noreturn]] void wait_for_the_end() {
  for (;;) ::Sleep(INFINITE);
}

std::uintptr_t current_thread_token() { return static_cast<std::uintptr_t>(::GetCurrentThreadId()); }

void wait_briefly() { ::Sleep(1); }

[[noreturn]] void exit_process(std::uint32_t status) {
#ifdef INJGEN_TEST_HOOKS
  test_hooks::write_tally();
#endif
  ::ExitProcess(status);
}

// What the system gives a console program that control-C ended (3221225786).
std::uint32_t interrupted_run_status() { return static_cast<std::uint32_t>(STATUS_CONTROL_C_EXIT); }

}  // namespace platform
