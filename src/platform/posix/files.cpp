// Opening, cutting and closing files on POSIX, with the sharing rule made real by flock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/open_failures.h"
#include "platform/posix/system_calls.h"

namespace platform {

OpenFailure detail::failure_from_errno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: return OpenFailure::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return OpenFailure::access_denied;
    case ENXIO:
    case ENODEV: return OpenFailure::no_such_device;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return OpenFailure::bad_name;
    case EMFILE:
    case ENFILE: return OpenFailure::too_many_open;
    case EEXIST: return OpenFailure::already_exists;
    default: return OpenFailure::other;
  }
}

namespace {
using detail::failure_from_errno;

bool write_access_refused(int code) { return code == EACCES || code == EPERM || code == EROFS; }

// Opens without waiting: a serial line without carrier would otherwise hold the open forever.
// The descriptor is made blocking again once it is open, so reads and writes wait as usual;
// when it cannot be, the open fails (-1 with errno set) rather than leave a descriptor whose
// reads and writes could fail for want of data.
int open_descriptor(const std::string& path, int access, Disposition disposition) {
  int flags = access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (disposition == Disposition::open_or_create) flags |= O_CREAT;
  int fd = -1;
  do {
    fd = detail::system_calls.open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fd;
  const int status = detail::system_calls.fcntl(fd, F_GETFL, 0);
  if (status == -1 || detail::system_calls.fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    const int code = errno;
    detail::system_calls.close(fd);
    errno = code;
    return -1;
  }
  return fd;
}

// The null device takes positioned writes as it takes any other; serial lines and printers may
// not, and would print records twice if a handler wrote them again.
bool is_null_device(const struct stat& info) {
  struct stat null_device {};
  return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null_device) == 0 && info.st_rdev == null_device.st_rdev;
}

bool is_fifo(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

OpenResult refused(OpenFailure failure, int code) {
  OpenResult result;
  result.failure = failure;
  result.native_error = code;
  return result;
}

}  // namespace

OpenResult open_file(const std::string& path, Disposition disposition, FileUse use) {
  if (path.empty()) return refused(OpenFailure::not_found, 0);
  // The system call would stop at a zero byte and open a file of another name.
  if (path.find('\0') != std::string::npos) return refused(OpenFailure::bad_name, 0);

  OpenResult result;
  // Opened without waiting (open_descriptor), a FIFO for writing alone is refused with ENXIO
  // when it has no reader: no such device.
  const int access = use == FileUse::written && is_fifo(path) ? O_WRONLY : O_RDWR;
  int fd = open_descriptor(path, access, disposition);
  if (fd < 0 && write_access_refused(errno)) {
    fd = open_descriptor(path, O_RDONLY, disposition);
    if (fd >= 0) result.read_only = true;
  }
  if (fd < 0) {
    int code = errno;
    return refused(failure_from_errno(code), code);
  }

  // What the descriptor is decides how it is written and whether it can be cut: without that,
  // the file would be neither written at its offsets nor rid of an earlier content.
  struct stat info {};
  if (detail::system_calls.fstat(fd, &info) != 0) {
    const int code = errno;
    detail::system_calls.close(fd);
    return refused(failure_from_errno(code), code);
  }
  result.disk_file = S_ISREG(info.st_mode);
  result.empty = result.disk_file && info.st_size == 0;
  result.positioned = result.disk_file || is_null_device(info);
  // Others may read the file but not write it: a writer holds the lock exclusively, a reader
  // shares it, so a second channel or a second run on the same file is refused. Devices are
  // left unlocked: one lock on /dev/null would refuse every other run that names NUL.
  if (result.disk_file) {
    int lock = result.read_only ? LOCK_SH : LOCK_EX;
    int locked = 0;
    do {
      locked = detail::system_calls.flock(fd, lock | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      int code = errno;
      detail::system_calls.close(fd);
      return refused(code == EWOULDBLOCK ? OpenFailure::sharing_conflict : failure_from_errno(code), code);
    }
  }
  result.handle = fd;
  return result;
}

int cut_at_current_position(Handle handle) {
  int fd = static_cast<int>(handle);
  off_t here = detail::system_calls.lseek(fd, 0, SEEK_CUR);
  if (here < 0) return errno;
  while (detail::system_calls.ftruncate(fd, here) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int cut_at_offset(Handle handle, std::uint64_t offset) {
  while (detail::system_calls.ftruncate(static_cast<int>(handle), static_cast<off_t>(offset)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int close_handle(Handle handle) {
  // After EINTR the descriptor is gone on Linux; closing it again could close another's.
  if (detail::system_calls.close(static_cast<int>(handle)) != 0 && errno != EINTR) return errno;
  return 0;
}

}  // namespace platform
