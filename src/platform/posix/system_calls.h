// The system calls through which the POSIX side of the seam reaches files and memory, in one
// table, so that the test build can make any call of a kind fail (see platform/test_hooks.h).
//
// The shipped program's table is a constant of the real calls, which the compiler calls
// directly; the test build's holds wrappers that count each call and fail the chosen ones.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
#include <cstdio>
#include <new>

namespace platform::detail {

// Each entry behaves as the system call of its name: -1 (nullptr for allocate) with errno set
// on failure.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset);
  int (*ftruncate)(int fd, off_t size);
  int (*close)(int fd);
  int (*flock)(int fd, int operation);
  void* (*allocate)(std::size_t bytes);  // memory for a large table; nullptr when refused
  // As pthread_create with default attributes: 0, or the error number when refused.
  int (*create_thread)(pthread_t* thread, void* (*run)(void*), void* argument);
  int (*fstat)(int fd, struct stat* status);
  int (*fcntl)(int fd, int command, int argument);
  off_t (*lseek)(int fd, off_t offset, int whence);
  char* (*getcwd)(char* buffer, std::size_t size);
  // As posix_spawn: 0, or the error number when refused.
  int (*spawn)(pid_t* child, const char* path, const posix_spawnattr_t* attributes, char* const argv[],
               char* const environment[]);
  pid_t (*wait)(pid_t child, int* status, int options);
  int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* previous);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*fdatasync)(int fd);  // sync
  int (*fsync)(int fd);      // sync
};

namespace real {

inline int open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
inline ssize_t read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
inline ssize_t write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
inline ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
inline int ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
inline int close(int fd) { return ::close(fd); }
inline int flock(int fd, int operation) { return ::flock(fd, operation); }
// The array form, which free_large matches.
inline void* allocate(std::size_t bytes) { return ::operator new[](bytes, std::nothrow); }
inline int create_thread(pthread_t* thread, void* (*run)(void*), void* argument) {
  return ::pthread_create(thread, nullptr, run, argument);
}
inline int fstat(int fd, struct stat* status) { return ::fstat(fd, status); }
inline int fcntl(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }
inline off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
inline char* getcwd(char* buffer, std::size_t size) { return ::getcwd(buffer, size); }
inline int spawn(pid_t* child, const char* path, const posix_spawnattr_t* attributes, char* const argv[],
                 char* const environment[]) {
  return ::posix_spawn(child, path, nullptr, attributes, argv, environment);
}
inline pid_t wait(pid_t child, int* status, int options) { return ::waitpid(child, status, options); }
inline int sigaction(int signal, const struct sigaction* action, struct sigaction* previous) {
  return ::sigaction(signal, action, previous);
}
inline int rename(const char* from, const char* to) { return ::rename(from, to); }
inline int unlink(const char* path) { return ::unlink(path); }
inline int fdatasync(int fd) { return ::fdatasync(fd); }
inline int fsync(int fd) { return ::fsync(fd); }

}  // namespace real

inline constexpr SystemCalls real_system_calls{
    &real::open,     &real::read,          &real::write,  &real::pwrite, &real::ftruncate, &real::close,  &real::flock,
    &real::allocate, &real::create_thread, &real::fstat,  &real::fcntl,  &real::lseek,     &real::getcwd, &real::spawn,
    &real::wait,     &real::sigaction,     &real::rename, &real::unlink, &real::fdatasync, &real::fsync};

#ifdef INJGEN_TEST_HOOKS
// The counting wrappers of the test build (posix/test_hooks.cpp), constant from the start.
extern const SystemCalls system_calls;
#else
inline constexpr const SystemCalls& system_calls = real_system_calls;
#endif

}  // namespace platform::detail
