// Failures on demand for the Windows test build (see platform/test_hooks.h): the rules of
// INJGEN_TEST_FAIL for the Win32 requests at the points of windows/test_hook_points.h.
#ifdef INJGEN_TEST_HOOKS

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/test_faults.h"
#include "platform/test_hooks.h"
#include "platform/windows/test_hook_points.h"

namespace platform::test_hooks {
namespace {

enum class Outcome { fail, segv, stack, fpe, raise };

// KIND[/FILE]@K[+]:OUTCOME. Fixed storage: the points read it from signal-safe code.
struct Rule {
  Request request = Request::write;
  char file[64] = {};  // empty: every file; a last '*' takes every name it begins
  long chosen = 0;     // the K-th call
  bool onward = false;
  Outcome outcome = Outcome::fail;
  DWORD code = 0;  // the Win32 code to fail with, or the exception to raise
  long counted = 0;
};

constexpr std::size_t rule_capacity = 16;
Rule rules[rule_capacity];
std::size_t rule_count = 0;
ReportMemory room = ReportMemory::whole;

// Handles opened by name, with the base name they stand for.
struct OpenedFile {
  Handle handle = invalid_handle;
  char name[64] = {};
};
constexpr std::size_t opened_capacity = 16;
OpenedFile opened[opened_capacity];

void fault(const Rule& rule) {
  switch (rule.outcome) {
    case Outcome::segv: access_unmapped_memory(); break;
    case Outcome::stack: overflow_the_stack(); break;
    case Outcome::fpe: divide_by_zero(); break;
    // The structured exceptions that no instruction of this program can cause (an array bounds
    // check, a privileged instruction, a noncontinuable exception...): raised by their code.
    case Outcome::raise: ::RaiseException(rule.code, 0, 0, nullptr); break;
    case Outcome::fail: break;
  }
}

// The Win32 code of the same meaning as an errno name, or 0 for one without.
DWORD code_of(const std::string& name) {
  if (name == "EIO") return ERROR_IO_DEVICE;
  if (name == "ENOSPC") return ERROR_DISK_FULL;
  if (name == "EFBIG") return ERROR_FILE_TOO_LARGE;
  if (name == "EACCES") return ERROR_ACCESS_DENIED;
  if (name == "EPIPE") return ERROR_NO_DATA;
  if (name == "EAGAIN") return ERROR_NOT_ENOUGH_MEMORY;
  return 0;
}

bool parse_rule(const std::string& text, Rule& rule) {
  const std::size_t at = text.find('@');
  const std::size_t colon = text.find(':', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || colon == std::string::npos) return false;
  std::string kind = text.substr(0, at);
  if (const std::size_t slash = kind.find('/'); slash != std::string::npos) {
    const std::string file = kind.substr(slash + 1);
    if (file.empty() || file.size() >= sizeof rule.file) return false;
    std::strcpy(rule.file, file.c_str());
    kind.resize(slash);
  }
  if (kind == "write") rule.request = Request::write;
  else if (kind == "pwrite") rule.request = Request::pwrite;
  else if (kind == "close") rule.request = Request::close;
  else if (kind == "thread") rule.request = Request::thread;
  else return false;  // open, read, truncate, lock and allocate have no point here
  std::string count = text.substr(at + 1, colon - at - 1);
  if (!count.empty() && count.back() == '+') {
    rule.onward = true;
    count.pop_back();
  }
  char* end = nullptr;
  rule.chosen = std::strtol(count.c_str(), &end, 10);
  if (count.empty() || *end != '\0' || rule.chosen < 1) return false;
  const std::string outcome = text.substr(colon + 1);
  if (outcome == "segv") rule.outcome = Outcome::segv;
  else if (outcome == "stack") rule.outcome = Outcome::stack;
  else if (outcome == "fpe") rule.outcome = Outcome::fpe;
  else if (outcome.rfind("raise-", 0) == 0) {
    rule.outcome = Outcome::raise;
    rule.code = static_cast<DWORD>(std::strtoul(outcome.c_str() + 6, &end, 16));
    if (*end != '\0') return false;
  } else {
    rule.outcome = Outcome::fail;
    rule.code = code_of(outcome);
    if (rule.code == 0) return false;  // short, ERROR>N and the other errno names: POSIX's own
  }
  return true;
}

// The name that rules give the file of `handle`, or nullptr for one they cannot name.
const char* name_of(Handle handle) {
  if (handle == invalid_handle) return nullptr;
  if (handle == standard_handle(StandardStream::input)) return "stdin";
  if (handle == standard_handle(StandardStream::output)) return "stdout";
  if (handle == standard_handle(StandardStream::error)) return "stderr";
  for (const OpenedFile& file : opened) {
    if (file.handle == handle) return file.name;
  }
  return nullptr;
}

bool names(const Rule& rule, const char* name) {
  if (rule.file[0] == '\0') return true;
  if (name == nullptr) return false;
  const std::size_t length = std::strlen(rule.file);
  if (rule.file[length - 1] == '*') return std::strncmp(rule.file, name, length - 1) == 0;
  return std::strcmp(rule.file, name) == 0;
}

}  // namespace

void load() {
  if (const char* chosen = std::getenv("INJGEN_TEST_FAIL")) {
    const std::string text = chosen;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t comma = text.find(',', start);
      const std::string one = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (rule_count == rule_capacity || !parse_rule(one, rules[rule_count])) ::ExitProcess(125);
      ++rule_count;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (const char* chosen = std::getenv("INJGEN_TEST_REPORT_ROOM")) {
    if (std::strcmp(chosen, "line") == 0) room = ReportMemory::line_only;
    if (std::strcmp(chosen, "none") == 0) room = ReportMemory::none;
  }
}

ReportMemory report_memory() { return room; }

// The system's walk of the call chain stops at a frame it cannot read; it has no fault to make.
bool walk_faults() { return false; }

// No tally of the requests on Windows.
void write_tally() {}

unsigned long refusal(Request request, Handle handle) {
  const char* name = name_of(handle);
  const Rule* decides = nullptr;
  for (std::size_t i = 0; i < rule_count; ++i) {
    Rule& rule = rules[i];
    if (rule.request != request || !names(rule, name)) continue;
    const long call = ++rule.counted;
    const bool chosen = rule.onward ? call >= rule.chosen : call == rule.chosen;
    if (chosen && decides == nullptr) decides = &rule;
  }
  if (decides == nullptr) return 0;
  fault(*decides);
  return decides->code;
}

void note_opened(Handle handle, const char* path) {
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
  }
  for (OpenedFile& file : opened) {
    if (file.handle == invalid_handle || file.handle == handle) {
      file.handle = handle;
      std::strncpy(file.name, name, sizeof file.name - 1);
      return;
    }
  }
}

}  // namespace platform::test_hooks

#endif
