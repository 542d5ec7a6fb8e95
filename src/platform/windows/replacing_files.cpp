// Files a scripted run reads, writes whole beside their final names and renames, on Win32.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/windows/open_failures.h"
#include "platform/windows/system_calls.h"

namespace platform {
namespace {

OpenResult refused(DWORD code) {
  OpenResult result;
  result.failure = detail::failure_from_code(code);
  result.native_error = static_cast<int>(code);
  return result;
}

FileIdentity identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) return {};
  return FileIdentity{true, information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

OpenResult opened(HANDLE handle) {
  OpenResult result;
  result.handle = reinterpret_cast<Handle>(handle);
  result.disk_file = detail::system_calls.get_file_type(handle) == FILE_TYPE_DISK;
  result.positioned = result.disk_file;
  return result;
}

// Marks a new file to go when its last handle closes, or takes the mark back.
BOOL mark_for_deletion(HANDLE handle, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

FileStatus file_status(const std::string& path) {
  FileStatus status;
  if (path.empty() || path.find('\0') != std::string::npos) {
    status.native_error = ERROR_INVALID_NAME;
    return status;
  }
  // The device namespace (\\.\NUL, \\.\COM1) names devices, which are written in place.
  if (path.rfind("\\\\.\\", 0) == 0) {
    status.kind = FileKind::device;
    return status;
  }
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) status.native_error = static_cast<int>(code);
    return status;
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.kind = folder ? FileKind::directory : FileKind::regular;
  status.writable = folder || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  // Opened for no access at all, only to be told which file it is: nobody is locked out.
  HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    status.identity = identity_of(handle);
    ::CloseHandle(handle);
  }
  return status;
}

FileIdentity handle_identity(Handle handle) {
  HANDLE native = reinterpret_cast<HANDLE>(handle);
  if (::GetFileType(native) != FILE_TYPE_DISK) return {};
  return identity_of(native);
}

std::string resolve_links(const std::string& path) { return path; }

OpenResult open_for_reading(const std::string& path) {
  if (path.empty()) return refused(ERROR_FILE_NOT_FOUND);
  if (path.find('\0') != std::string::npos) return refused(ERROR_INVALID_NAME);
  // Others may read it, write it and rename it meanwhile: a parameter file locks nobody out.
  HANDLE handle = detail::system_calls.create_file(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return refused(::GetLastError());
  return opened(handle);
}

OpenResult create_new_file(const std::string& path, const std::string&) {
  if (path.find('\0') != std::string::npos) return refused(ERROR_INVALID_NAME);
  HANDLE handle = detail::system_calls.create_file(path.c_str(), GENERIC_WRITE | DELETE,
                                                   FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW);
  if (handle == INVALID_HANDLE_VALUE) return refused(::GetLastError());
  // Gone with the process, however it ends, until keep_new_file: a run cut off, or killed,
  // leaves nothing of it. Where the system cannot mark it, the handlers remove it as on POSIX.
  (void)mark_for_deletion(handle, true);
  return opened(handle);
}

int keep_new_file(Handle handle) {
  if (mark_for_deletion(reinterpret_cast<HANDLE>(handle), false)) return 0;
  return static_cast<int>(::GetLastError());
}

OpenResult open_in_place(const std::string& path) {
  if (path.find('\0') != std::string::npos) return refused(ERROR_INVALID_NAME);
  HANDLE handle =
      detail::system_calls.create_file(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return refused(::GetLastError());
  OpenResult result = opened(handle);
  result.positioned = false;
  return result;
}

int sync_file(Handle handle) {
  if (detail::system_calls.flush_file_buffers(reinterpret_cast<HANDLE>(handle))) return 0;
  return static_cast<int>(::GetLastError());
}

void start_write_back(Handle, std::uint64_t, std::uint64_t) {}

// A rename written through (MOVEFILE_WRITE_THROUGH) is on the disk when it returns.
int sync_folder(const std::string&) { return 0; }

int rename_over(const std::string& from, const std::string& to) {
  if (detail::system_calls.move_file(from.c_str(), to.c_str())) return 0;
  return static_cast<int>(::GetLastError());
}

int remove_file(const char* path) {
  if (detail::system_calls.delete_file(path)) return 0;
  return static_cast<int>(::GetLastError());
}

std::uint32_t process_number() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

bool device_names_are_the_systems() { return true; }

}  // namespace platform
