// Opening, cutting and closing files on POSIX, with the sharing rule made real by flock.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {
namespace {

OpenFailure failure_from_errno(int code) {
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
    default: return OpenFailure::other;
  }
}

bool write_access_refused(int code) { return code == EACCES || code == EPERM || code == EROFS; }

int open_descriptor(const std::string& path, int access, Disposition disposition) {
  int flags = access | O_CLOEXEC | O_NOCTTY;
  if (disposition == Disposition::open_or_create) flags |= O_CREAT;
  for (;;) {
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

OpenResult open_file(const std::string& path, Disposition disposition) {
  OpenResult result;
  if (path.empty()) {
    result.failure = OpenFailure::not_found;
    return result;
  }
  int fd = open_descriptor(path, O_RDWR, disposition);
  if (fd < 0 && write_access_refused(errno)) {
    fd = open_descriptor(path, O_RDONLY, disposition);
    if (fd >= 0) result.read_only = true;
  }
  if (fd < 0) {
    result.native_error = errno;
    result.failure = failure_from_errno(errno);
    return result;
  }
  // Others may read the file but not write it: a writer holds the lock exclusively, a
  // reader shares it, so a second channel or a second run on the same file is refused.
  int lock = result.read_only ? LOCK_SH : LOCK_EX;
  while (::flock(fd, lock | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int code = errno;
    ::close(fd);
    result.native_error = code;
    result.failure = (code == EWOULDBLOCK) ? OpenFailure::sharing_conflict : failure_from_errno(code);
    return result;
  }
  struct stat info {};
  result.disk_file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  result.handle = fd;
  return result;
}

int cut_at_current_position(Handle handle) {
  int fd = static_cast<int>(handle);
  off_t here = ::lseek(fd, 0, SEEK_CUR);
  if (here < 0) return errno;
  while (::ftruncate(fd, here) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int close_handle(Handle handle) {
  if (::close(static_cast<int>(handle)) != 0 && errno != EINTR) return errno;
  return 0;
}

}  // namespace platform
