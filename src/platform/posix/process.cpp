// Error descriptions, the command processor and the end of the process on POSIX.
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

extern char** environ;

namespace platform {

std::string describe_error(int native_error) {
  char buffer[256];
  // The GNU strerror_r returns its text, which may or may not live in `buffer`.
  const char* text = ::strerror_r(native_error, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return {};
  return std::string(text) + "\r\n";
}

void run_system_command(const std::string& command) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void exit_process(std::uint32_t status) {
  // The exit status is eight bits wide here: the low byte of the full status is what remains.
  ::_exit(static_cast<int>(status & 0xFFu));
}

}  // namespace platform
