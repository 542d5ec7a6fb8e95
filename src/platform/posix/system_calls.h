// The system calls through which the POSIX side of the seam reaches files and memory, in one
// table, so that the test build can make any call of a kind fail (see platform/test_hooks.h).
//
// The shipped program's table is a constant of the real calls, which the compiler calls
// directly; the test build's holds wrappers that count each call and fail the chosen ones.
#pragma once

#include <cstddef>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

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

}  // namespace real

inline constexpr SystemCalls real_system_calls{&real::open,      &real::read,  &real::write, &real::pwrite,
                                               &real::ftruncate, &real::close, &real::flock, &real::allocate,
                                               &real::create_thread};

#ifdef INJGEN_TEST_HOOKS
// The counting wrappers of the test build (posix/test_hooks.cpp), constant from the start.
extern const SystemCalls system_calls;
#else
inline constexpr const SystemCalls& system_calls = real_system_calls;
#endif

}  // namespace platform::detail
