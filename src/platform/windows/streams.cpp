// Standard streams and raw reads and writes on Win32 handles.
#include <windows.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/windows/system_calls.h"

namespace platform {
namespace {

HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile count in 32 bits; larger requests go in pieces of this size.
constexpr std::size_t largest_request = std::size_t{1} << 30;

DWORD request_size(std::size_t size) { return static_cast<DWORD>(std::min(size, largest_request)); }

bool is_standard_input(HANDLE handle) { return handle == ::GetStdHandle(STD_INPUT_HANDLE); }

// The console-event handler runs on a thread of its own and ends the run; a read that the
// event aborted gives it the processor once before its refusal is handled.
IoResult aborted(IoResult result) {
  ::Sleep(0);
  result.native_error = static_cast<int>(ERROR_OPERATION_ABORTED);
  return result;
}

}  // namespace

Handle standard_handle(StandardStream stream) {
  DWORD which = STD_INPUT_HANDLE;
  switch (stream) {
    case StandardStream::input: which = STD_INPUT_HANDLE; break;
    case StandardStream::output: which = STD_OUTPUT_HANDLE; break;
    case StandardStream::error: which = STD_ERROR_HANDLE; break;
  }
  // A process started without the stream gets a null handle; every request on it is then
  // refused with the platform's own code, which the reports carry.
  return reinterpret_cast<Handle>(::GetStdHandle(which));
}

// A process started without a standard stream has no handle for it, and no file opened later
// takes its place: every request on it is refused (standard_handle).
void open_missing_standard_streams() {}

std::string_view native_line_end() { return "\r\n"; }

bool is_interactive_console(Handle handle) {
  // The null device is a character device too, but it has no console mode.
  DWORD mode = 0;
  return ::GetFileType(native(handle)) == FILE_TYPE_CHAR && ::GetConsoleMode(native(handle), &mode) != 0;
}

IoResult read_some(Handle handle, char* buffer, std::size_t size) {
  IoResult result;
  DWORD got = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (detail::system_calls.read_file(native(handle), buffer, request_size(size), &got)) {
    if (got > 0) {
      result.bytes = got;
      return result;
    }
    // A console read that control-C cut short delivers nothing and leaves this code behind.
    if (::GetLastError() == ERROR_OPERATION_ABORTED) return aborted(result);
    result.end_of_file = true;
    return result;
  }
  DWORD code = ::GetLastError();
  if (code == ERROR_HANDLE_EOF || (code == ERROR_BROKEN_PIPE && is_standard_input(native(handle)))) {
    // The end of the input, signalled as a failed read: its code goes with the end, for the
    // system line of the report.
    result.end_of_file = true;
    result.native_error = static_cast<int>(code);
    return result;
  }
  if (code == ERROR_OPERATION_ABORTED) return aborted(result);
  result.native_error = code == ERROR_SUCCESS ? static_cast<int>(ERROR_READ_FAULT) : static_cast<int>(code);
  return result;
}

IoResult write_all(Handle handle, const char* data, std::size_t size) {
  IoResult result;
  while (result.bytes < size) {
    DWORD put = 0;
    if (!detail::system_calls.write_file(native(handle), data + result.bytes, request_size(size - result.bytes),
                                         &put)) {
      result.native_error = static_cast<int>(::GetLastError());
      return result;
    }
    if (put == 0) {
      // A write that takes nothing and reports no refusal would otherwise be retried forever.
      result.native_error = static_cast<int>(ERROR_WRITE_FAULT);
      return result;
    }
    result.bytes += put;
  }
  return result;
}

IoResult write_all_at(Handle handle, const char* data, std::size_t size, std::uint64_t offset) {
  IoResult result;
  // Each piece goes at its own offset, given with the request. On a handle opened for ordinary
  // (synchronous) use the system also moves the file pointer behind it; nothing of the program
  // reads that pointer for a gathered file, and saving and restoring it here would race the
  // other thread that writes the same file (the writer, or a console-event handler).
  while (result.bytes < size) {
    OVERLAPPED at{};
    std::uint64_t where = offset + result.bytes;
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD put = 0;
    if (!detail::system_calls.write_file_at(native(handle), data + result.bytes, request_size(size - result.bytes),
                                            &put, &at)) {
      result.native_error = static_cast<int>(::GetLastError());
      return result;
    }
    if (put == 0) {
      result.native_error = static_cast<int>(ERROR_WRITE_FAULT);
      return result;
    }
    result.bytes += put;
  }
  return result;
}

}  // namespace platform
