// The test build's rules for failing chosen system calls: what they say, and which call each
// one fails. Portable: both platforms' test builds read the same rules (see platform/test_hooks.h);
// only the error names and their codes are each platform's own (known_errors).
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace platform::test_hooks {

// The kinds of call each platform's table routes (posix/system_calls.h, windows/system_calls.h),
// by the names rules use, in the order of CallKind. A kind that a platform never calls never
// counts there.
inline constexpr std::string_view call_kind_names[] = {
    "open",  "read",  "write",  "pwrite", "truncate", "close",     "lock",   "allocate", "thread", "fstat",
    "fcntl", "lseek", "getcwd", "spawn",  "wait",     "sigaction", "rename", "unlink",   "sync",
};
inline constexpr std::size_t call_kind_count = std::size(call_kind_names);

// The place of `name` in call_kind_names. Only for the enumerators below: a kind whose name is
// not in the table is no constant, and CallKind does not compile.
consteval std::size_t call_kind_number(std::string_view name) {
  for (std::size_t k = 0; k < call_kind_count; ++k) {
    if (call_kind_names[k] == name) return k;
  }
  throw "a call kind without its name in call_kind_names";
}

enum class CallKind : std::size_t {
  open = call_kind_number("open"),
  read = call_kind_number("read"),
  write = call_kind_number("write"),
  pwrite = call_kind_number("pwrite"),
  truncate = call_kind_number("truncate"),
  close = call_kind_number("close"),
  lock = call_kind_number("lock"),
  allocate = call_kind_number("allocate"),
  thread = call_kind_number("thread"),
  fstat = call_kind_number("fstat"),
  fcntl = call_kind_number("fcntl"),
  lseek = call_kind_number("lseek"),
  getcwd = call_kind_number("getcwd"),
  spawn = call_kind_number("spawn"),
  wait = call_kind_number("wait"),
  sigaction = call_kind_number("sigaction"),
  rename = call_kind_number("rename"),  // a written file renamed over its final name, counted on the final name
  unlink = call_kind_number("unlink"),  // a file removed
  sync = call_kind_number("sync"),      // a file's or a folder's content handed to the disk
};

// Each name once, so that a rule's name chooses one kind.
consteval bool call_kind_names_differ() {
  for (std::size_t a = 0; a < call_kind_count; ++a) {
    for (std::size_t b = a + 1; b < call_kind_count; ++b) {
      if (call_kind_names[a] == call_kind_names[b]) return false;
    }
  }
  return true;
}
static_assert(call_kind_names_differ(), "two call kinds of one name");

// What happens in place of a chosen call.
struct Outcome {
  enum class Type {
    pass,            // the call is made as usual
    error,           // the call fails with `error` (a close closes the handle anyway)
    short_transfer,  // a read or write moves half of what it was asked (at least one byte)
    no_transfer,     // a read or write moves nothing and names no error
    size_limit,      // a write moves what keeps its file within `limit` bytes; beyond, it fails with `error`
    segv,            // a processor fault instead of the call: an access to unmapped memory,
    stack,           // unbounded recursion,
    fpe,             // an integer division by zero,
    raise,           // or the structured exception of code `error` (Windows alone)
    // A console event or a termination request comes to the process, as from outside, just
    // before the call, which is then made: on POSIX the signal, which only the main thread
    // takes; on Windows the event, on a thread of its own as the system sends it.
    interrupt,     // INT: control-C
    break_key,     // QUIT: control-BREAK
    close_window,  // HUP: window-CLOSE
    terminate,     // TERM: a request to terminate (on Windows, a shutdown)
  };
  Type type = Type::pass;
  int error = 0;
  std::uint64_t limit = 0;
};

// An error name a rule may give, and the platform's own code of that meaning.
struct NamedError {
  const char* name;
  int code;
};

// The error names of this platform (posix/test_hooks.cpp, windows/test_hooks.cpp). A rule may
// also give any code by its number.
std::span<const NamedError> known_errors();

inline constexpr std::size_t longest_rule_file = 63;

// "KIND[/FILE]@K[+]:OUTCOME": the K-th call of KIND (from 1), counting only the calls on FILE
// when one is named, and with "+" every later one too. OUTCOME "ERROR>N" is a size limit,
// "raise-CODE" a structured exception of that hexadecimal code, INT, QUIT, HUP and TERM an event.
struct FailureRule {
  CallKind kind = CallKind::open;
  char file[longest_rule_file + 1] = {};  // empty: every call of the kind; a last "*" matches a prefix
  long first_call = 0;
  bool every_later_call = false;
  Outcome outcome;
  std::atomic<long> calls{0};  // calls of the kind on the file so far
  std::atomic<long> fired{0};  // calls this rule has failed
};

inline constexpr std::size_t most_rules = 16;

struct FailureRules {
  FailureRule rules[most_rules];
  std::size_t count = 0;
};

// Reads the comma-separated rules of `text` into `rules`. False, with `bad_rule` set to the
// rule that cannot be read, when one cannot be; `rules` is then incomplete. Not signal-safe.
bool parse_failure_rules(std::string_view text, FailureRules& rules, std::string_view& bad_rule);

// The outcome of a call, and the rule that chose it (nullptr for none).
struct Choice {
  Outcome outcome;
  FailureRule* rule = nullptr;
};

// Counts a call of `kind` on the file `file_name` (the base name of the opened file,
// "stdin", "stdout" or "stderr", or nullptr for a call on no known file) against every rule
// and returns the choice of the first rule that chooses this call, or pass. A rule has failed
// the call once it is counted in its `fired`: at once for every outcome but size_limit, whose
// caller counts the calls the limit cuts. Signal-safe and safe on any thread.
Choice outcome_of_call(FailureRules& rules, CallKind kind, const char* file_name);

}  // namespace platform::test_hooks

#endif
