// The test build's rules for failing chosen system calls: reading them, and choosing the calls.
// Portable code only: both platforms' test builds read rules here.
#ifdef INJGEN_TEST_HOOKS

#include "platform/failure_rules.h"

#include <charconv>
#include <cstring>

namespace platform::test_hooks {
namespace {

struct NamedOutcome {
  const char* name;
  Outcome::Type type;
};

// The outcomes a rule names by a bare word. Those that carry a value (an error, a size limit, a
// raised code) are parsed in read_outcome instead, and pass has no word, so no rule can ask for
// it.
constexpr NamedOutcome named_outcomes[] = {
    {"short", Outcome::Type::short_transfer}, {"none", Outcome::Type::no_transfer}, {"segv", Outcome::Type::segv},
    {"stack", Outcome::Type::stack},          {"fpe", Outcome::Type::fpe},          {"INT", Outcome::Type::interrupt},
    {"QUIT", Outcome::Type::break_key},       {"HUP", Outcome::Type::close_window}, {"TERM", Outcome::Type::terminate},
};

// Accepts decimal digits with an optional minus sign, and only if they fill the whole text: "12x",
// "+3" and a number too large for long are refused. Callers check the range themselves.
bool read_number(std::string_view text, long& number) {
  if (text.empty()) return false;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
  return problem == std::errc() && end == text.data() + text.size();
}

bool read_error(std::string_view text, int& error) {
  for (const NamedError& named : known_errors()) {
    if (text == named.name) return error = named.code, true;
  }
  long code = 0;
  // Zero is refused because an error code of 0 stands for success.
  if (!read_number(text, code) || code <= 0) return false;
  error = static_cast<int>(code);
  return true;
}

bool read_outcome(std::string_view text, Outcome& outcome) {
  using Type = Outcome::Type;
  // The '>' form is tried first: "ENOSPC>4096" splits into the error ENOSPC and the limit 4096. A
  // limit of 0 is accepted.
  if (const std::size_t beyond = text.find('>'); beyond != std::string_view::npos) {
    long limit = 0;
    outcome = {Type::size_limit, 0, 0};
    if (!read_error(text.substr(0, beyond), outcome.error) || !read_number(text.substr(beyond + 1), limit) ||
        limit < 0) {
      return false;
    }
    outcome.limit = static_cast<std::uint64_t>(limit);
    return true;
  }
  for (const NamedOutcome& named : named_outcomes) {
    if (text == named.name) return outcome = {named.type, 0, 0}, true;
  }
  if (text.substr(0, 6) == "raise-") {
    unsigned long code = 0;
    const std::string_view digits = text.substr(6);
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
    // The cast through unsigned keeps the 32-bit pattern, so "raise-C0000005" is stored as a
    // negative int. The digits take no "0x" prefix.
    outcome = {Type::raise, static_cast<int>(static_cast<unsigned>(code)), 0};
    return !digits.empty() && problem == std::errc() && end == digits.data() + digits.size();
  }
  outcome = {Type::error, 0, 0};
  return read_error(text, outcome.error);
}

// Splits a rule at its first '@' and the first ':' after it. "write/out*@3+:ENOSPC" gives the kind
// write, the file "out*", first_call 3 with every later call, and the error ENOSPC. On false,
// `rule` may be partly filled.
bool read_rule(std::string_view text, FailureRule& rule) {
  const std::size_t at = text.find('@');
  const std::size_t colon = text.find(':', at == std::string_view::npos ? 0 : at);
  if (at == std::string_view::npos || colon == std::string_view::npos) return false;

  std::string_view kind = text.substr(0, at);
  std::string_view file;
  if (const std::size_t slash = kind.find('/'); slash != std::string_view::npos) {
    file = kind.substr(slash + 1);
    kind = kind.substr(0, slash);
    if (file.empty() || file.size() > longest_rule_file) return false;
  }
  bool known_kind = false;
  for (std::size_t k = 0; k < call_kind_count; ++k) {
    // The enumerators take their values from places in call_kind_names, so the index converts
    // straight to the kind.
    if (kind == call_kind_names[k]) rule.kind = static_cast<CallKind>(k), known_kind = true;
  }
  if (!known_kind) return false;
  // Without a file, this leaves an empty string, which names_file takes as every call.
  file.copy(rule.file, file.size());
  rule.file[file.size()] = '\0';

  std::string_view count = text.substr(at + 1, colon - at - 1);
  rule.every_later_call = !count.empty() && count.back() == '+';
  if (rule.every_later_call) count.remove_suffix(1);
  if (!read_number(count, rule.first_call) || rule.first_call < 1) return false;
  if (!read_outcome(text.substr(colon + 1), rule.outcome)) return false;
  // Only writes make a file larger.
  return rule.outcome.type != Outcome::Type::size_limit || rule.kind == CallKind::write ||
         rule.kind == CallKind::pwrite;
}

// A rule without a file matches even a call on no known file. A rule with one never does, not even
// a lone "*", which matches every named file.
bool names_file(const FailureRule& rule, const char* file_name) {
  if (rule.file[0] == '\0') return true;
  if (file_name == nullptr) return false;
  const std::size_t length = std::strlen(rule.file);
  if (rule.file[length - 1] == '*') return std::strncmp(rule.file, file_name, length - 1) == 0;
  return std::strcmp(rule.file, file_name) == 0;
}

}  // namespace

bool parse_failure_rules(std::string_view text, FailureRules& rules, std::string_view& bad_rule) {
  rules.count = 0;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view one = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Parsed in place, since a rule's atomics cannot be copied; the slot counts only once its rule
    // has been read whole. A seventeenth rule is reported as the bad one.
    if (rules.count == most_rules || !read_rule(one, rules.rules[rules.count])) {
      bad_rule = one;
      return false;
    }
    ++rules.count;
  }
  return true;
}

Choice outcome_of_call(FailureRules& rules, CallKind kind, const char* file_name) {
  Choice chosen;
  // Every rule counts the call, also after an earlier rule has chosen it, so that rules for the
  // same calls ("@3:short,@4+:ENOSPC") keep the same count.
  for (std::size_t i = 0; i < rules.count; ++i) {
    FailureRule& rule = rules.rules[i];
    if (rule.kind != kind || !names_file(rule, file_name)) continue;
    // fetch_add returns the count before this call, so adding 1 numbers calls from 1, and threads
    // calling at once get different numbers.
    const long call = rule.calls.fetch_add(1) + 1;
    const bool chooses = call == rule.first_call || (rule.every_later_call && call > rule.first_call);
    if (chooses && chosen.rule == nullptr) {
      if (rule.outcome.type != Outcome::Type::size_limit) rule.fired.fetch_add(1);
      chosen = {rule.outcome, &rule};
    }
  }
  return chosen;
}

}  // namespace platform::test_hooks

#endif
