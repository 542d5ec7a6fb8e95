// Failures on demand, for the test build of the program alone (see platform/test_hooks.h): the
// test build's table of system calls, whose wrappers count every call by kind and by file and
// fail the calls the rules choose.
#ifdef INJGEN_TEST_HOOKS

#include "platform/test_faults.h"
#include "platform/test_hooks.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/failure_rules.h"
#include "platform/posix/system_calls.h"

namespace platform::test_hooks {
namespace {

namespace real = detail::real;

FailureRules rules;
ReportMemory room = ReportMemory::whole;
bool walk_fault = false;
char tally_path[4096] = {};

// The files calls are made on, by the name rules and the tally give them: slot 0 is no known
// file (an allocation, a descriptor the program did not open), 1 to 3 the standard streams,
// the others the base names of the files opened, each once. Only the main thread opens files,
// and a file's slot is stored before its descriptor is known to any other thread.
constexpr std::size_t most_files = 32;
constexpr int most_descriptors = 1024;
char file_names[most_files][longest_rule_file + 1] = {"-", "stdin", "stdout", "stderr"};
std::atomic<std::size_t> file_count{4};
std::atomic<int> file_of_descriptor[most_descriptors] = {1, 2, 3};
std::atomic<long> tally[call_kind_count][most_files];

// The first calls in the order they were made, with the bytes each asked for, so that a test
// knows where in a file each write begins.
struct LoggedCall {
  CallKind kind;
  int file;
  std::size_t size;
};
constexpr std::size_t most_logged_calls = 4096;
LoggedCall call_log[most_logged_calls];
std::atomic<std::size_t> calls_made{0};

int file_slot_of_path(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base == nullptr ? path : base + 1;
  char name[longest_rule_file + 1] = {};
  std::strncpy(name, base, longest_rule_file);
  const std::size_t known = file_count.load();
  for (std::size_t slot = 1; slot < known; ++slot) {
    if (std::strcmp(file_names[slot], name) == 0) return static_cast<int>(slot);
  }
  if (known == most_files) return 0;
  std::memcpy(file_names[known], name, sizeof name);
  file_count.store(known + 1);
  return static_cast<int>(known);
}

int file_slot_of(int fd) { return fd >= 0 && fd < most_descriptors ? file_of_descriptor[fd].load() : 0; }

void raise_fault(Outcome::Type fault) {
  switch (fault) {
    case Outcome::Type::segv: access_unmapped_memory(); break;
    case Outcome::Type::stack: overflow_the_stack(); break;
    case Outcome::Type::fpe: divide_by_zero(); break;
    default: break;
  }
}

// Counts the call and returns what the rules make of it; a fault happens here, in its place.
Choice decide(CallKind kind, int slot, std::size_t size = 0) {
  tally[static_cast<std::size_t>(kind)][slot].fetch_add(1);
  if (const std::size_t call = calls_made.fetch_add(1); call < most_logged_calls) call_log[call] = {kind, slot, size};
  const Choice choice = outcome_of_call(rules, kind, slot == 0 ? nullptr : file_names[slot]);
  raise_fault(choice.outcome.type);
  return choice;
}

bool refuses(const Choice& choice) {
  if (choice.outcome.type != Outcome::Type::error) return false;
  errno = choice.outcome.error;
  return true;
}

// The bytes a transfer of `size` at file `offset` may move: all of them, some (a short transfer,
// a size limit reached), or none, when it is refused: -1 with errno set.
ssize_t transferable(const Choice& choice, std::uint64_t offset, std::size_t size) {
  const Outcome& outcome = choice.outcome;
  switch (outcome.type) {
    case Outcome::Type::error: errno = outcome.error; return -1;
    case Outcome::Type::short_transfer: return static_cast<ssize_t>(size > 1 ? size / 2 : size);
    case Outcome::Type::size_limit:
      // As a file-size limit does: what fits is written, a write that begins at the limit fails.
      if (offset + size <= outcome.limit) break;
      choice.rule->fired.fetch_add(1);
      if (offset < outcome.limit) return static_cast<ssize_t>(outcome.limit - offset);
      errno = outcome.error;
      return -1;
    default: break;
  }
  return static_cast<ssize_t>(size);
}

// Where a write to `fd` begins; only a size limit needs it.
std::uint64_t write_offset(const Choice& choice, int fd) {
  if (choice.outcome.type != Outcome::Type::size_limit) return 0;
  const off_t here = ::lseek(fd, 0, SEEK_CUR);
  return here < 0 ? 0 : static_cast<std::uint64_t>(here);
}

int hooked_open(const char* path, int flags, mode_t mode) {
  const int slot = file_slot_of_path(path);
  if (refuses(decide(CallKind::open, slot))) return -1;
  const int fd = real::open(path, flags, mode);
  if (fd >= 0 && fd < most_descriptors) file_of_descriptor[fd].store(slot);
  return fd;
}

ssize_t hooked_read(int fd, void* buffer, std::size_t size) {
  const ssize_t allowed = transferable(decide(CallKind::read, file_slot_of(fd), size), 0, size);
  return allowed < 0 ? -1 : real::read(fd, buffer, static_cast<std::size_t>(allowed));
}

ssize_t hooked_write(int fd, const void* data, std::size_t size) {
  const Choice choice = decide(CallKind::write, file_slot_of(fd), size);
  const ssize_t allowed = transferable(choice, write_offset(choice, fd), size);
  return allowed < 0 ? -1 : real::write(fd, data, static_cast<std::size_t>(allowed));
}

ssize_t hooked_pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  const Choice choice = decide(CallKind::pwrite, file_slot_of(fd), size);
  const ssize_t allowed = transferable(choice, static_cast<std::uint64_t>(offset), size);
  return allowed < 0 ? -1 : real::pwrite(fd, data, static_cast<std::size_t>(allowed), offset);
}

int hooked_ftruncate(int fd, off_t size) {
  if (refuses(decide(CallKind::truncate, file_slot_of(fd)))) return -1;
  return real::ftruncate(fd, size);
}

// As on Linux, a close that fails has closed the descriptor all the same.
int hooked_close(int fd) {
  const Choice choice = decide(CallKind::close, file_slot_of(fd));
  const int closed = real::close(fd);
  if (fd >= 0 && fd < most_descriptors) file_of_descriptor[fd].store(0);
  if (refuses(choice)) return -1;
  return closed;
}

int hooked_flock(int fd, int operation) {
  if (refuses(decide(CallKind::lock, file_slot_of(fd)))) return -1;
  return real::flock(fd, operation);
}

void* hooked_allocate(std::size_t bytes) {
  if (refuses(decide(CallKind::allocate, 0, bytes))) return nullptr;
  return real::allocate(bytes);
}

// A refused thread start gives the error of the rule, as pthread_create returns its own.
int hooked_create_thread(pthread_t* thread, void* (*run)(void*), void* argument) {
  const Choice choice = decide(CallKind::thread, 0);
  if (refuses(choice)) return errno;
  return real::create_thread(thread, run, argument);
}

// Appends `text` to the tally line in `line`; signal-safe.
void append(char* line, std::size_t& used, std::size_t room, std::string_view text) {
  const std::size_t size = text.size() < room - used ? text.size() : room - used;
  std::memcpy(line + used, text.data(), size);
  used += size;
}

void append_number(char* line, std::size_t& used, std::size_t room, long number) {
  char digits[24];
  std::size_t count = 0;
  do {
    digits[sizeof digits - ++count] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && count < sizeof digits);
  append(line, used, room, std::string_view(digits + sizeof digits - count, count));
}

[[noreturn]] void refuse_rules(std::string_view bad_rule) {
  char line[256];
  std::size_t used = 0;
  append(line, used, sizeof line, "injgen_test_hooks: cannot read the rule \"");
  append(line, used, sizeof line, bad_rule);
  append(line, used, sizeof line, "\" of INJGEN_TEST_FAIL\n");
  real::write(2, line, used);
  ::_exit(125);
}

}  // namespace

void load() {
  if (const char* text = std::getenv("INJGEN_TEST_FAIL")) {
    std::string_view bad_rule;
    if (!parse_failure_rules(text, rules, bad_rule)) refuse_rules(bad_rule);
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_REPORT_ROOM")) {
    if (std::strcmp(chosen, "line") == 0) room = ReportMemory::line_only;
    if (std::strcmp(chosen, "none") == 0) room = ReportMemory::none;
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_WALK_FAULTS")) walk_fault = std::strcmp(chosen, "1") == 0;
  if (const char* path = std::getenv("INJGEN_TEST_TALLY")) std::strncpy(tally_path, path, sizeof tally_path - 1);
}

ReportMemory report_memory() { return room; }
bool walk_faults() { return walk_fault; }

void write_tally() {
  if (tally_path[0] == '\0') return;
  const int fd = real::open(tally_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[128];
  const auto write_line = [&](const char* word, std::size_t kind, int slot, long number) {
    std::size_t used = 0;
    append(line, used, sizeof line, word);
    append(line, used, sizeof line, call_kind_names[kind]);
    append(line, used, sizeof line, " ");
    append(line, used, sizeof line, file_names[slot]);
    append(line, used, sizeof line, " ");
    append_number(line, used, sizeof line, number);
    append(line, used, sizeof line, "\n");
    real::write(fd, line, used);
  };
  for (std::size_t kind = 0; kind < call_kind_count; ++kind) {
    for (std::size_t slot = 0; slot < file_count.load(); ++slot) {
      if (const long calls = tally[kind][slot].load(); calls != 0) write_line("count ", kind, static_cast<int>(slot), calls);
    }
  }
  const std::size_t logged = calls_made.load() < most_logged_calls ? calls_made.load() : most_logged_calls;
  for (std::size_t i = 0; i < logged; ++i) {
    const LoggedCall& call = call_log[i];
    write_line("call ", static_cast<std::size_t>(call.kind), call.file, static_cast<long>(call.size));
  }
  for (std::size_t i = 0; i < rules.count; ++i) {
    std::size_t used = 0;
    append(line, used, sizeof line, "fired ");
    append_number(line, used, sizeof line, static_cast<long>(i + 1));
    append(line, used, sizeof line, " ");
    append_number(line, used, sizeof line, rules.rules[i].fired.load());
    append(line, used, sizeof line, "\n");
    real::write(fd, line, used);
  }
  real::close(fd);
}

}  // namespace platform::test_hooks

namespace platform::detail {

const SystemCalls system_calls{&test_hooks::hooked_open,      &test_hooks::hooked_read,  &test_hooks::hooked_write,
                               &test_hooks::hooked_pwrite,    &test_hooks::hooked_ftruncate,
                               &test_hooks::hooked_close,     &test_hooks::hooked_flock,
                               &test_hooks::hooked_allocate,  &test_hooks::hooked_create_thread};

}  // namespace platform::detail

#endif
