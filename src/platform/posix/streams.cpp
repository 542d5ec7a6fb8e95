// Standard streams and raw reads and writes on POSIX descriptors.
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/system_calls.h"

namespace platform {

Handle standard_handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::input: return STDIN_FILENO;
    case StandardStream::output: return STDOUT_FILENO;
    case StandardStream::error: return STDERR_FILENO;
  }
  return invalid_handle;
}

void open_missing_standard_streams() {
  // As gnulib's stdopen: the null device for the direction the stream is not used in, so that
  // the dialogue's reports of a closed stream stay what they were (EBADF on the read or write).
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Every lower number is open by now, so the open takes `fd` itself. Not closed at exec: a
    // command run at the closing pause finds the stream as the run found it.
    (void)::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
}

std::string_view native_line_end() { return "\n"; }

bool is_interactive_console(Handle handle) { return ::isatty(static_cast<int>(handle)) == 1; }

IoResult read_some(Handle handle, char* buffer, std::size_t size) {
  IoResult result;
  for (;;) {
    ssize_t got = detail::system_calls.read(static_cast<int>(handle), buffer, size);
    if (got > 0) {
      result.bytes = static_cast<std::size_t>(got);
      return result;
    }
    if (got == 0) {
      // A pipe whose writer has gone reads as the end of the input here, as a file's end does.
      result.end_of_file = true;
      return result;
    }
    if (errno == EINTR) continue;
    result.native_error = errno;
    return result;
  }
}

namespace {

// A write that takes nothing of a request and names no error would be retried for ever: it is
// refused as a full medium, as other tools take it (the Windows layer refuses it alike).
IoResult took_nothing(IoResult result) {
  result.native_error = ENOSPC;
  return result;
}

}  // namespace

IoResult write_all(Handle handle, const char* data, std::size_t size) {
  IoResult result;
  while (result.bytes < size) {
    ssize_t put = detail::system_calls.write(static_cast<int>(handle), data + result.bytes, size - result.bytes);
    if (put < 0) {
      if (errno == EINTR) continue;
      result.native_error = errno;
      return result;
    }
    if (put == 0) return took_nothing(result);
    result.bytes += static_cast<std::size_t>(put);
  }
  return result;
}

IoResult write_all_at(Handle handle, const char* data, std::size_t size, std::uint64_t offset) {
  IoResult result;
  while (result.bytes < size) {
    ssize_t put = detail::system_calls.pwrite(static_cast<int>(handle), data + result.bytes, size - result.bytes,
                                              static_cast<off_t>(offset + result.bytes));
    if (put < 0) {
      if (errno == EINTR) continue;
      result.native_error = errno;
      return result;
    }
    if (put == 0) return took_nothing(result);
    result.bytes += static_cast<std::size_t>(put);
  }
  return result;
}

}  // namespace platform
