// Files a scripted run reads, writes whole beside their final names and renames, on POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/platform.h"
#include "platform/posix/open_failures.h"
#include "platform/posix/system_calls.h"

namespace platform {
namespace {

// Links followed at most, as the system itself follows them in a path (ELOOP beyond).
constexpr int most_links = 40;

OpenResult refused(int code) {
  OpenResult result;
  result.failure = detail::failure_from_errno(code);
  result.native_error = code;
  return result;
}

FileKind kind_of(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return FileKind::regular;
  if (S_ISDIR(info.st_mode)) return FileKind::directory;
  if (S_ISFIFO(info.st_mode)) return FileKind::fifo;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::device;
  return FileKind::other;
}

FileIdentity identity_of(const struct stat& info) {
  return FileIdentity{true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Opens `path` with `flags`, retrying an open that a signal cut short.
int open_retrying(const std::string& path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = detail::system_calls.open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Makes a descriptor opened without waiting wait again for its reads and writes.
bool make_blocking(int fd) {
  const int status = detail::system_calls.fcntl(fd, F_GETFL, 0);
  return status != -1 && detail::system_calls.fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != -1;
}

// The result of a descriptor just opened, or its refusal with what fstat said.
OpenResult opened(int fd, bool for_reading) {
  struct stat info {};
  if (detail::system_calls.fstat(fd, &info) != 0) {
    const int code = errno;
    detail::system_calls.close(fd);
    return refused(code);
  }
  if (for_reading && S_ISDIR(info.st_mode)) {
    detail::system_calls.close(fd);
    return refused(EISDIR);
  }
  OpenResult result;
  result.handle = fd;
  result.disk_file = S_ISREG(info.st_mode);
  result.positioned = result.disk_file;
  result.empty = result.disk_file && info.st_size == 0;
  return result;
}

}  // namespace

FileStatus file_status(const std::string& path) {
  FileStatus status;
  struct stat info {};
  if (path.find('\0') != std::string::npos) {
    status.native_error = EINVAL;
    return status;
  }
  if (::stat(path.c_str(), &info) != 0) {
    // A name whose folder is missing, or is a file, is missing too: the caller tells which.
    if (errno != ENOENT && errno != ENOTDIR) status.native_error = errno;
    return status;
  }
  status.kind = kind_of(info);
  status.identity = identity_of(info);
  const bool looked_at = status.kind == FileKind::regular || status.kind == FileKind::directory;
  status.writable = !looked_at || ::access(path.c_str(), W_OK) == 0;
  return status;
}

FileIdentity handle_identity(Handle handle) {
  struct stat info {};
  if (::fstat(static_cast<int>(handle), &info) != 0) return {};
  return identity_of(info);
}

std::string resolve_links(const std::string& path) {
  std::string resolved = path;
  for (int links = 0; links < most_links; ++links) {
    struct stat info {};
    if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(resolved.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return resolved;
    const std::string link_target(target, static_cast<std::size_t>(length));
    // A relative target is read from the link's own folder.
    if (link_target.front() == '/') {
      resolved = link_target;
    } else {
      resolved.resize(directory_part_length(resolved));
      resolved += link_target;
    }
  }
  return resolved;
}

OpenResult open_for_reading(const std::string& path) {
  if (path.empty()) return refused(ENOENT);
  if (path.find('\0') != std::string::npos) return refused(EINVAL);
  // No lock: any number of runs may read one parameter file at once.
  const int fd = open_retrying(path, O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return refused(errno);
  return opened(fd, true);
}

OpenResult create_new_file(const std::string& path, const std::string& permissions_from) {
  if (path.find('\0') != std::string::npos) return refused(EINVAL);
  mode_t mode = 0666;  // less the process's umask, as for any new file
  struct stat earlier {};
  const bool replaces = !permissions_from.empty() && ::stat(permissions_from.c_str(), &earlier) == 0;
  if (replaces) mode = earlier.st_mode & 07777;
  const int fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return refused(errno);
  // The earlier file's bits exactly, whatever the umask takes away from a new file's.
  if (replaces) (void)::fchmod(fd, mode);
  return opened(fd, false);
}

int keep_new_file(Handle) { return 0; }

OpenResult open_in_place(const std::string& path) {
  if (path.find('\0') != std::string::npos) return refused(EINVAL);
  // Without waiting: a FIFO without a reader is refused at once (ENXIO), a serial line without
  // carrier does not hold the open forever. Never O_TRUNC: nothing written here is cut.
  const int fd = open_retrying(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (fd < 0) return refused(errno);
  if (!make_blocking(fd)) {
    const int code = errno;
    detail::system_calls.close(fd);
    return refused(code);
  }
  OpenResult result = opened(fd, false);
  // Written in place, at the handle's own position, as a stream is.
  result.positioned = false;
  return result;
}

int sync_file(Handle handle) {
  while (detail::system_calls.fdatasync(static_cast<int>(handle)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

void start_write_back(Handle handle, std::uint64_t offset, std::uint64_t size) {
#if defined(__linux__)
  // A request to start, not to wait: its failure changes nothing, the final sync still waits.
  (void)::sync_file_range(static_cast<int>(handle), static_cast<off_t>(offset), static_cast<off_t>(size),
                          SYNC_FILE_RANGE_WRITE);
#else
  (void)handle, (void)offset, (void)size;
#endif
}

int sync_folder(const std::string& folder) {
  const int fd = open_retrying(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  int code = 0;
  while (detail::system_calls.fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync a folder (some network ones) has nothing more to give.
    if (errno != EINVAL) code = errno;
    break;
  }
  detail::system_calls.close(fd);
  return code;
}

int rename_over(const std::string& from, const std::string& to) {
  if (detail::system_calls.rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

int remove_file(const char* path) {
  if (detail::system_calls.unlink(path) != 0) return errno;
  return 0;
}

std::uint32_t process_number() { return static_cast<std::uint32_t>(::getpid()); }

bool device_names_are_the_systems() { return false; }

}  // namespace platform
