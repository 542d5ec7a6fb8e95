// Failures on demand, for the test build of the program alone (see platform/test_hooks.h): the
// test build's table of POSIX system calls, whose wrappers count every call by kind and by file
// (platform/test_calls.h) and fail the calls the rules choose.
#ifdef INJGEN_TEST_HOOKS

#include "platform/test_hooks.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/posix/system_calls.h"
#include "platform/test_calls.h"
#include "platform/test_faults.h"

namespace platform::test_hooks {
namespace {

namespace real = detail::real;

// The codes a test may want; any other is given by its number.
constexpr NamedError named_errors[] = {
    {"ENOSPC", ENOSPC},
    {"EFBIG", EFBIG},
    {"EIO", EIO},
    {"EINTR", EINTR},
    {"EACCES", EACCES},
    {"EPERM", EPERM},
    {"EROFS", EROFS},
    {"EDQUOT", EDQUOT},
    {"EPIPE", EPIPE},
    {"EAGAIN", EAGAIN},
    {"EWOULDBLOCK", EWOULDBLOCK},
    {"ENOLCK", ENOLCK},
    {"EMFILE", EMFILE},
    {"ENFILE", ENFILE},
    {"ENOENT", ENOENT},
    {"ENOTDIR", ENOTDIR},
    {"EISDIR", EISDIR},
    {"ENXIO", ENXIO},
    {"ENODEV", ENODEV},
    {"ENAMETOOLONG", ENAMETOOLONG},
    {"EINVAL", EINVAL},
    {"ELOOP", ELOOP},
    {"ENOMEM", ENOMEM},
    {"EBADF", EBADF},
    {"ECHILD", ECHILD},
    {"ERANGE", ERANGE},
    {"ESPIPE", ESPIPE},
};

int slot_of(int fd) { return slot_of_handle(static_cast<Handle>(fd)); }

// Turns the decision of a rule into a failed call: an error outcome puts its code in errno and
// yields true, and the wrapper then returns its failure value, mostly without making the real
// call. Other outcomes yield false and leave errno alone, so the wrapper goes on.
bool refuses(const Choice& choice) {
  if (choice.outcome.type != Outcome::Type::error) return false;
  errno = choice.outcome.error;
  return true;
}

// The bytes a transfer may move, or -1 with errno set.
ssize_t allowed(const Choice& choice, std::uint64_t offset, std::size_t size) {
  int error = 0;
  // The error comes back through the last argument and counts only when the result is negative;
  // errno is left untouched otherwise.
  const long long bytes = transferable(choice, offset, size, error);
  if (bytes < 0) errno = error;
  return static_cast<ssize_t>(bytes);
}

// Where a write to `fd` begins; only a size limit needs it.
std::uint64_t write_offset(const Choice& choice, int fd) {
  if (choice.outcome.type != Outcome::Type::size_limit) return 0;
  // The real call, not the table's: asking for the position must not count as an lseek of the
  // program, nor be failed by a rule for lseek.
  const off_t here = real::lseek(fd, 0, SEEK_CUR);
  // A pipe or terminal has no position, so each write to it is taken to begin at 0.
  return here < 0 ? 0 : static_cast<std::uint64_t>(here);
}

// The slot comes from the path, as there is no descriptor yet. Noting it under the new descriptor
// lets the later reads, writes and closes find the same file through slot_of.
int hooked_open(const char* path, int flags, mode_t mode) {
  const int slot = slot_of_path(path);
  // Refused before the real open, so a refused O_CREAT leaves no new file behind.
  if (refuses(decide(CallKind::open, slot))) return -1;
  const int fd = real::open(path, flags, mode);
  if (fd >= 0) note_handle(fd, slot);
  return fd;
}

ssize_t hooked_read(int fd, void* buffer, std::size_t size) {
  const ssize_t bytes = allowed(decide(CallKind::read, slot_of(fd), size), 0, size);
  // The real read gets the reduced size. Were 0 bytes allowed of a larger request, it would return
  // 0, which read_some takes as the end of the file.
  return bytes < 0 ? -1 : real::read(fd, buffer, static_cast<std::size_t>(bytes));
}

ssize_t hooked_write(int fd, const void* data, std::size_t size) {
  // Decided once and kept, since both the offset and the size depend on it; a second decide would
  // count the same write twice.
  const Choice choice = decide(CallKind::write, slot_of(fd), size);
  const ssize_t bytes = allowed(choice, write_offset(choice, fd), size);
  return bytes < 0 ? -1 : real::write(fd, data, static_cast<std::size_t>(bytes));
}

ssize_t hooked_pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  const Choice choice = decide(CallKind::pwrite, slot_of(fd), size);
  // The offset is the caller's own, so no lseek is needed as it is in hooked_write.
  const ssize_t bytes = allowed(choice, static_cast<std::uint64_t>(offset), size);
  return bytes < 0 ? -1 : real::pwrite(fd, data, static_cast<std::size_t>(bytes), offset);
}

int hooked_ftruncate(int fd, off_t size) {
  if (refuses(decide(CallKind::truncate, slot_of(fd)))) return -1;
  return real::ftruncate(fd, size);
}

// As on Linux, a close that fails has closed the descriptor all the same.
int hooked_close(int fd) {
  // Decided while the descriptor still has its slot, which the next line drops.
  const Choice choice = decide(CallKind::close, slot_of(fd));
  // Forgotten before the real close: once closed, the number may be given to another thread's
  // open, and forgetting it then would drop the note of the new file.
  forget_handle(fd);
  const int closed = real::close(fd);
  // Asked after the real close, so that the errno of the rule is the one the caller sees.
  if (refuses(choice)) return -1;
  return closed;
}

int hooked_flock(int fd, int operation) {
  if (refuses(decide(CallKind::lock, slot_of(fd)))) return -1;
  return real::flock(fd, operation);
}

void* hooked_allocate(std::size_t bytes) {
  if (refuses(decide(CallKind::allocate, no_file, bytes))) return nullptr;
  return real::allocate(bytes);
}

// A refused thread start gives the error of the rule, as pthread_create returns its own.
int hooked_create_thread(pthread_t* thread, void* (*run)(void*), void* argument) {
  if (refuses(decide(CallKind::thread, no_file))) return errno;
  return real::create_thread(thread, run, argument);
}

int hooked_fstat(int fd, struct stat* status) {
  if (refuses(decide(CallKind::fstat, slot_of(fd)))) return -1;
  return real::fstat(fd, status);
}

int hooked_fcntl(int fd, int command, int argument) {
  // Reading and setting the flags count alike. An open that makes its descriptor blocking again
  // makes two such calls, F_GETFL and then F_SETFL, so failing the second one hits F_SETFL.
  if (refuses(decide(CallKind::fcntl, slot_of(fd)))) return -1;
  return real::fcntl(fd, command, argument);
}

off_t hooked_lseek(int fd, off_t offset, int whence) {
  if (refuses(decide(CallKind::lseek, slot_of(fd)))) return -1;
  return real::lseek(fd, offset, whence);
}

char* hooked_getcwd(char* buffer, std::size_t size) {
  if (refuses(decide(CallKind::getcwd, no_file))) return nullptr;
  return real::getcwd(buffer, size);
}

// A refused spawn gives the error of the rule, as posix_spawn returns its own.
int hooked_spawn(pid_t* child, const char* path, const posix_spawnattr_t* attributes, char* const argv[],
                 char* const environment[]) {
  if (refuses(decide(CallKind::spawn, no_file))) return errno;
  return real::spawn(child, path, attributes, argv, environment);
}

pid_t hooked_wait(pid_t child, int* status, int options) {
  // A refused wait leaves the child uncollected. With EINTR run_system_command asks again; with
  // another error it stops waiting, though the child may still run.
  if (refuses(decide(CallKind::wait, no_file))) return -1;
  return real::wait(child, status, options);
}

int hooked_sigaction(int signal, const struct sigaction* action, struct sigaction* previous) {
  if (refuses(decide(CallKind::sigaction, no_file))) return -1;
  return real::sigaction(signal, action, previous);
}

// Counted on the final name, which a rule names.
int hooked_rename(const char* from, const char* to) {
  if (refuses(decide(CallKind::rename, slot_of_path(to)))) return -1;
  return real::rename(from, to);
}

int hooked_unlink(const char* path) {
  if (refuses(decide(CallKind::unlink, slot_of_known_path(path)))) return -1;
  return real::unlink(path);
}

int hooked_fdatasync(int fd) {
  // Shares its kind with hooked_fsync, so data syncs of files and syncs of folders are counted as
  // one kind.
  if (refuses(decide(CallKind::sync, slot_of(fd)))) return -1;
  return real::fdatasync(fd);
}

int hooked_fsync(int fd) {
  if (refuses(decide(CallKind::sync, slot_of(fd)))) return -1;
  return real::fsync(fd);
}

void write_tally_line(const char* line, std::size_t size, void* context) {
  // The context is the address of the descriptor in write_tally. The real write keeps the tally
  // out of its own counts.
  real::write(*static_cast<int*>(context), line, size);
}

}  // namespace

std::span<const NamedError> known_errors() { return named_errors; }

// Carries out the outcomes that strike the process itself. Errors and size limits fall to the
// default, as the wrappers apply them through refuses and allowed.
void make_happen(const Outcome& outcome) {
  switch (outcome.type) {
    case Outcome::Type::segv: access_unmapped_memory(); break;
    case Outcome::Type::stack: overflow_the_stack(); break;
    case Outcome::Type::fpe: divide_by_zero(); break;
    // As from outside: the process is sent the signal, which only the main thread takes.
    case Outcome::Type::interrupt: ::kill(::getpid(), SIGINT); break;
    case Outcome::Type::break_key: ::kill(::getpid(), SIGQUIT); break;
    case Outcome::Type::close_window: ::kill(::getpid(), SIGHUP); break;
    case Outcome::Type::terminate: ::kill(::getpid(), SIGTERM); break;
    default: break;
  }
}

void load() {
  // The standard streams were not opened through hooked_open, so their slots are noted by hand.
  note_handle(STDIN_FILENO, standard_input_file);
  note_handle(STDOUT_FILENO, standard_output_file);
  note_handle(STDERR_FILENO, standard_error_file);
  if (std::string complaint; !read_settings(complaint)) {
    complaint += native_line_end();
    // Written with the real call, so no rule can fail the complaint.
    real::write(STDERR_FILENO, complaint.data(), complaint.size());
    ::_exit(125);
  }
}

// Called by exit_process just before it ends the process. An empty path means that no tally is
// wanted.
void write_tally() {
  if (tally_path()[0] == '\0') return;
  // The real open, because the hooked one would add to the counts about to be written.
  int fd = real::open(tally_path(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  compose_tally(write_tally_line, &fd);
  real::close(fd);
}

}  // namespace platform::test_hooks

namespace platform::detail {

// The entries are matched by position, so their order must be that of the members of SystemCalls.
// The compiler cannot catch every slip: close, fdatasync and fsync have the same type and could be
// swapped unnoticed.
const SystemCalls system_calls{
    &test_hooks::hooked_open,      &test_hooks::hooked_read,      &test_hooks::hooked_write,
    &test_hooks::hooked_pwrite,    &test_hooks::hooked_ftruncate, &test_hooks::hooked_close,
    &test_hooks::hooked_flock,     &test_hooks::hooked_allocate,  &test_hooks::hooked_create_thread,
    &test_hooks::hooked_fstat,     &test_hooks::hooked_fcntl,     &test_hooks::hooked_lseek,
    &test_hooks::hooked_getcwd,    &test_hooks::hooked_spawn,     &test_hooks::hooked_wait,
    &test_hooks::hooked_sigaction, &test_hooks::hooked_rename,    &test_hooks::hooked_unlink,
    &test_hooks::hooked_fdatasync, &test_hooks::hooked_fsync};

}  // namespace platform::detail

#endif
