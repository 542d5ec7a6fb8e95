// Error descriptions, the command processor and the end of the process on POSIX.
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/system_calls.h"
#ifdef INJGEN_TEST_HOOKS
#include "platform/test_hooks.h"
#endif

extern char** environ;

namespace platform {

std::string describe_error(int native_error) {
  char buffer[256];
  // The GNU strerror_r returns its text, which may or may not live in `buffer`.
  const char* text = ::strerror_r(native_error, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return {};
  return std::string(text) + "\r\n";
}

std::size_t describe_error_signal_safe(int native_error, char* buffer, std::size_t size) {
  // The untranslated text, from a table of the C library's own: no locale, no allocation. The
  // program never sets a locale, so it is the text describe_error gives, also for a code
  // without a text of its own.
  char unknown[40] = "Unknown error ";
  const char* text = ::strerrordesc_np(native_error);
  if (text == nullptr) {
    char digits[16];
    std::size_t count = 0;
    unsigned long magnitude =
        native_error < 0 ? 0ul - static_cast<unsigned long>(native_error) : static_cast<unsigned long>(native_error);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    std::size_t at = std::strlen(unknown);
    if (native_error < 0) unknown[at++] = '-';
    while (count != 0) unknown[at++] = digits[--count];
    unknown[at] = '\0';
    text = unknown;
  }
  if (size < 3) return 0;
  std::size_t length = 0;
  while (text[length] != '\0' && length + 2 < size) {
    buffer[length] = text[length];
    ++length;
  }
  buffer[length++] = '\r';
  buffer[length++] = '\n';
  return length;
}

void run_system_command(const std::string& command) {
  // The command starts as from a shell, with no signal blocked and SIGPIPE at its default:
  // this program keeps a closed pipe from ending it, and an ignored SIGPIPE passes through exec.
  posix_spawnattr_t attributes;
  if (::posix_spawnattr_init(&attributes) != 0) return;
  sigset_t none;
  sigset_t defaults;
  ::sigemptyset(&none);
  ::sigemptyset(&defaults);
  ::sigaddset(&defaults, SIGPIPE);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  int refused = detail::system_calls.spawn(&child, "/bin/sh", &attributes, const_cast<char* const*>(argv), environ);
  ::posix_spawnattr_destroy(&attributes);
  if (refused != 0) return;
  int status = 0;
  while (detail::system_calls.wait(child, &status, 0) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void wait_for_the_end() {
  for (;;) ::pause();
}

std::uintptr_t current_thread_token() { return static_cast<std::uintptr_t>(::pthread_self()); }

void wait_briefly() {
  struct timespec millisecond {
    0, 1000000
  };
  ::nanosleep(&millisecond, nullptr);
}

[[noreturn]] void exit_process(std::uint32_t status) {
#ifdef INJGEN_TEST_HOOKS
  test_hooks::write_tally();
#endif
  // The exit status is eight bits wide here: the low byte of the full status is what remains.
  ::_exit(static_cast<int>(status & 0xFFu));
}

// What a shell reports for a command that SIGINT ended: 128 plus the signal number.
std::uint32_t interrupted_run_status() { return 128u + SIGINT; }

}  // namespace platform
