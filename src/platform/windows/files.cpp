// Opening, cutting and closing files on Win32, with the sharing rule enforced by CreateFile.
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/open_failures.h"
#include "platform/windows/system_calls.h"

namespace platform {

OpenFailure detail::failure_from_code(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return OpenFailure::not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return OpenFailure::access_denied;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY: return OpenFailure::no_such_device;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return OpenFailure::bad_name;
    case ERROR_TOO_MANY_OPEN_FILES: return OpenFailure::too_many_open;
    case ERROR_SHARING_VIOLATION: return OpenFailure::sharing_conflict;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return OpenFailure::already_exists;
    default: return OpenFailure::other;
  }
}

namespace {
using detail::failure_from_code;

bool write_access_refused(DWORD code) { return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT; }

// Others may read the file but not write it, whichever access this run holds.
HANDLE open_handle(const std::string& path, DWORD access, Disposition disposition) {
  DWORD how = disposition == Disposition::open_existing ? OPEN_EXISTING : OPEN_ALWAYS;
  return detail::system_calls.create_file(path.c_str(), access, FILE_SHARE_READ, how);
}

OpenResult refused(OpenFailure failure, DWORD code) {
  OpenResult result;
  result.failure = failure;
  result.native_error = static_cast<int>(code);
  return result;
}

}  // namespace

// Windows has no FIFO among its files (a named pipe is a server's, and its clients never read
// their own writes): every file is opened alike, whatever its use.
OpenResult open_file(const std::string& path, Disposition disposition, FileUse) {
  if (path.empty()) return refused(OpenFailure::not_found, ERROR_SUCCESS);
  // The system call would stop at a zero byte and open a file of another name.
  if (path.find('\0') != std::string::npos) return refused(OpenFailure::bad_name, ERROR_SUCCESS);

  OpenResult result;
  HANDLE handle = open_handle(path, GENERIC_READ | GENERIC_WRITE, disposition);
  if (handle == INVALID_HANDLE_VALUE && write_access_refused(::GetLastError())) {
    handle = open_handle(path, GENERIC_READ, disposition);
    if (handle != INVALID_HANDLE_VALUE) result.read_only = true;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD code = ::GetLastError();
    return refused(failure_from_code(code), code);
  }
  // What the handle is decides how it is written and whether it can be cut: without that, the
  // file would be neither written at its offsets nor rid of an earlier content.
  const DWORD type = detail::system_calls.get_file_type(handle);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    const DWORD code = ::GetLastError();
    detail::system_calls.close_handle(handle);
    return refused(failure_from_code(code), code);
  }
  result.disk_file = type == FILE_TYPE_DISK;
  // The null device takes writes at offsets as it takes any other.
  result.positioned = result.disk_file || path == "\\\\.\\NUL";
  result.handle = reinterpret_cast<Handle>(handle);
  return result;
}

int cut_at_current_position(Handle handle) {
  if (detail::system_calls.set_end_of_file(reinterpret_cast<HANDLE>(handle))) return 0;
  return static_cast<int>(::GetLastError());
}

int cut_at_offset(Handle handle, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  HANDLE file = reinterpret_cast<HANDLE>(handle);
  if (detail::system_calls.set_file_pointer(file, position, FILE_BEGIN) && detail::system_calls.set_end_of_file(file)) {
    return 0;
  }
  return static_cast<int>(::GetLastError());
}

int close_handle(Handle handle) {
  if (detail::system_calls.close_handle(reinterpret_cast<HANDLE>(handle))) return 0;
  return static_cast<int>(::GetLastError());
}

}  // namespace platform
