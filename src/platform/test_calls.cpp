// The test build's record of the system calls a run makes, and what the rules make of each.
// Portable code only.
#ifdef INJGEN_TEST_HOOKS

#include "platform/test_calls.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/test_hooks.h"

namespace platform::test_hooks {
namespace {

// Records the system calls a test run makes and lets the failure rules choose an outcome for each.
// A call's file is reduced to a slot, found by path or by noted handle, and that slot indexes both
// the names and the counters. decide counts and logs the call before it asks the rules, and
// transferable then turns the choice into a byte count. read_settings has to come first, since it
// fills the rules and settings with plain writes that the other functions read. All records sit in
// fixed tables, which compose_tally prints as text.
FailureRules rules;
ReportMemory room = ReportMemory::whole;
bool walk_fault = false;
char tally_file[4096] = {};

constexpr std::size_t most_files = 32;
// The first four names stand at the indexes of no_file and the standard stream constants, and
// file_count starts at 4 to match. Slot 0 holds "-", so the tally prints calls on no known file
// without a special case.
char file_names[most_files][longest_rule_file + 1] = {"-", "stdin", "stdout", "stderr"};
std::atomic<std::size_t> file_count{4};
std::atomic<long> calls_of[call_kind_count][most_files];

// Handles the program holds, with the file each stands for.
struct NotedHandle {
  std::atomic<Handle> handle{invalid_handle};
  std::atomic<int> slot{no_file};
};
constexpr std::size_t most_handles = 64;
NotedHandle handles[most_handles];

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

// Appends `text` to the line in `line`; signal-safe.
void append(char* line, std::size_t& used, std::size_t room, std::string_view text) {
  // What does not fit is cut. `used` never passes `room`, so the subtraction cannot wrap.
  const std::size_t size = text.size() < room - used ? text.size() : room - used;
  std::memcpy(line + used, text.data(), size);
  used += size;
}

void append_number(char* line, std::size_t& used, std::size_t room, long number) {
  char digits[24];
  std::size_t count = 0;
  do {
    // Digits fill the buffer from its end: 305 stores 5, 0, then 3, and the last three bytes read
    // "305". The loop body runs once even for 0. The number must not be negative.
    digits[sizeof digits - ++count] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && count < sizeof digits);
  append(line, used, room, std::string_view(digits + sizeof digits - count, count));
}

// The base name of `path`, cut to what a rule can name, and its slot among the known names
// (no_file for none). Signal-safe.
int known_slot(const char* path, char (&name)[longest_rule_file + 1]) {
  const char* base = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\' || *c == ':') base = c + 1;
  }
  // Copies no terminator for a long name, so callers pass a zeroed buffer whose last byte stays
  // zero. Names alike in their first longest_rule_file characters share a slot.
  std::strncpy(name, base, longest_rule_file);
  const std::size_t known = file_count.load();
  // Starts past slot 0, so a file really named "-" is not taken for no known file.
  for (std::size_t slot = 1; slot < known; ++slot) {
    if (std::strcmp(file_names[slot], name) == 0) return static_cast<int>(slot);
  }
  return no_file;
}

}  // namespace

int slot_of_known_path(const char* path) {
  char name[longest_rule_file + 1] = {};
  return known_slot(path, name);
}

int slot_of_path(const char* path) {
  char name[longest_rule_file + 1] = {};
  if (const int slot = known_slot(path, name); slot != no_file) return slot;
  const std::size_t known = file_count.load();
  if (known == most_files) return no_file;
  std::memcpy(file_names[known], name, sizeof name);
  // Raised only after the name is complete, so a handler that searches the table meets no
  // half-written name.
  file_count.store(known + 1);
  return static_cast<int>(known);
}

void note_handle(Handle handle, int slot) {
  // With every entry taken, the handle goes unnoted and slot_of_handle answers no_file for it.
  for (NotedHandle& noted : handles) {
    Handle free = invalid_handle;
    if (noted.handle.load() == handle) {
      noted.slot.store(slot);
      return;
    }
    // The slot first, so that whoever finds the handle finds its file.
    if (noted.handle.load() == invalid_handle) {
      noted.slot.store(slot);
      if (noted.handle.compare_exchange_strong(free, handle)) return;
    }
  }
}

void forget_handle(Handle handle) {
  for (NotedHandle& noted : handles) {
    // A failed exchange overwrites its expected value, so each entry needs a fresh copy.
    Handle held = handle;
    if (noted.handle.compare_exchange_strong(held, invalid_handle)) return;
  }
}

int slot_of_handle(Handle handle) {
  // Free entries hold invalid_handle too; without this test one of them would match and give a
  // stale slot.
  if (handle == invalid_handle) return no_file;
  for (const NotedHandle& noted : handles) {
    if (noted.handle.load() == handle) return noted.slot.load();
  }
  return no_file;
}

Choice decide(CallKind kind, int slot, std::size_t size) {
  calls_of[static_cast<std::size_t>(kind)][slot].fetch_add(1);
  // fetch_add gives each call its own index, so threads never write the same entry. Calls past the
  // log's end are still counted.
  if (const std::size_t call = calls_made.fetch_add(1); call < most_logged_calls) call_log[call] = {kind, slot, size};
  const Choice choice = outcome_of_call(rules, kind, slot == no_file ? nullptr : file_names[slot]);
  // Comes after the counting, because a fault may not return here.
  make_happen(choice.outcome);
  return choice;
}

long long transferable(const Choice& choice, std::uint64_t offset, std::size_t size, int& error) {
  const Outcome& outcome = choice.outcome;
  switch (outcome.type) {
    case Outcome::Type::error: error = outcome.error; return -1;
    case Outcome::Type::short_transfer: return static_cast<long long>(size > 1 ? size / 2 : size);
    case Outcome::Type::no_transfer: return 0;
    // With a limit of 6159, 4096 bytes at offset 4096 move 2063, and a write of any bytes at 6159
    // fails.
    case Outcome::Type::size_limit:
      // As a file-size limit does: what fits is written, a write that begins at the limit fails.
      if (offset + size <= outcome.limit) break;
      // Counted here because outcome_of_call is given neither offset nor size, so it cannot tell
      // whether the limit was met.
      choice.rule->fired.fetch_add(1);
      if (offset < outcome.limit) return static_cast<long long>(outcome.limit - offset);
      error = outcome.error;
      return -1;
    default: break;
  }
  return static_cast<long long>(size);
}

bool read_settings(std::string& complaint) {
  if (const char* chosen = std::getenv("INJGEN_TEST_REPORT_ROOM")) {
    if (std::strcmp(chosen, "line") == 0) room = ReportMemory::line_only;
    if (std::strcmp(chosen, "none") == 0) room = ReportMemory::none;
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_WALK_FAULTS")) walk_fault = std::strcmp(chosen, "1") == 0;
  // The last byte stays zero, which ends a path that had to be cut.
  if (const char* path = std::getenv("INJGEN_TEST_TALLY")) std::strncpy(tally_file, path, sizeof tally_file - 1);
  const char* text = std::getenv("INJGEN_TEST_FAIL");
  std::string_view bad_rule;
  if (text == nullptr || parse_failure_rules(text, rules, bad_rule)) return true;
  complaint = "injgen_test_hooks: cannot read the rule \"" + std::string(bad_rule) + "\" of INJGEN_TEST_FAIL";
  return false;
}

const char* tally_path() { return tally_file; }

ReportMemory report_memory() { return room; }

bool walk_faults() { return walk_fault; }

void compose_tally(void (*write)(const char* line, std::size_t size, void* context), void* context) {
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
    // The next line reuses the buffer, so `write` must be done with it on return.
    write(line, used, context);
  };
  for (std::size_t kind = 0; kind < call_kind_count; ++kind) {
    for (std::size_t slot = 0; slot < file_count.load(); ++slot) {
      if (const long calls = calls_of[kind][slot].load(); calls != 0)
        write_line("count ", kind, static_cast<int>(slot), calls);
    }
  }
  // calls_made keeps growing after the log is full, hence the cap.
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
    write(line, used, context);
  }
}

}  // namespace platform::test_hooks

#endif
