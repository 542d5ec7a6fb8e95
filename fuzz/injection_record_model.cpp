// A plain second account of injplot's record syntax, for the fuzz target of its reader: a line
// cut into groups and tokens by the rules as its manual page tells them, and numbers read by the
// C library after their spelling is put into the C library's.
#include "injection_record_model.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace fuzz {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i]) return false;
  }
  return true;
}

// A parenthesised group: its own tokens in order, and the groups within it.
struct Group {
  std::vector<std::string_view> tokens;
  std::vector<std::unique_ptr<Group>> inner;
  std::size_t first_token = std::numeric_limits<std::size_t>::max();  // where its first token stands
};

// The group that holds the line's first token directly (the one with the smallest place).
const Group* first_holding(const Group& group) {
  const Group* best = group.tokens.empty() ? nullptr : &group;
  for (const auto& inner : group.inner) {
    const Group* candidate = first_holding(*inner);
    if (candidate != nullptr && (best == nullptr || candidate->first_token < best->first_token)) best = candidate;
  }
  return best;
}

}  // namespace

bool model_number(std::string_view text, double& value) {
  if (same_word(text, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
  if (same_word(rest, "inf") || same_word(rest, "infinity")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // sign? (digits (. digits?)? | . digits) ([EeDd] sign? digits | sign digits)?
  std::string spelled = negative ? "-" : "";
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < rest.size() && digit(rest[i])) spelled += rest[i++], ++digits;
  if (i < rest.size() && rest[i] == '.') {
    spelled += rest[i++];
    while (i < rest.size() && digit(rest[i])) spelled += rest[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i < rest.size()) {
    const char c = rest[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    spelled += 'e';
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) spelled += rest[i++];
    std::size_t exponent_digits = 0;
    while (i < rest.size() && digit(rest[i])) spelled += rest[i++], ++exponent_digits;
    if (exponent_digits == 0 || i != rest.size()) return false;
  }
  errno = 0;
  char* end = nullptr;
  value = std::strtod(spelled.c_str(), &end);
  if (end != spelled.c_str() + spelled.size()) return false;
  return !(errno == ERANGE && std::isinf(value));  // too small is zero or subnormal, not an error
}

ModelRecord model_record(std::string_view line, std::size_t fields) {
  ModelRecord record;
  const auto damaged = [&record] {
    record.kind = ModelRecord::Kind::damaged;
    record.values.clear();
    return record;
  };
  // Control bytes other than blanks make a line binary data, whatever else it holds.
  bool only_blanks = true;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !blank(c)) || byte == 0x7F) return damaged();
    if (!blank(c)) only_blanks = false;
  }
  if (only_blanks) return record;

  // The line as one outer group after blanks, nothing but blanks after it.
  std::size_t i = 0;
  while (blank(line[i])) ++i;
  if (line[i] != '(') return damaged();
  Group outer;
  std::vector<Group*> open{&outer};
  bool closed = false;
  for (++i; i < line.size(); ++i) {
    const char c = line[i];
    if (blank(c)) continue;
    if (closed) return damaged();  // text or a parenthesis after the outer group
    if (c == '(') {
      open.back()->inner.push_back(std::make_unique<Group>());
      open.push_back(open.back()->inner.back().get());
    } else if (c == ')') {
      open.pop_back();
      closed = open.empty();
    } else {
      std::size_t end = i;
      while (end < line.size() && !blank(line[end]) && line[end] != '(' && line[end] != ')') ++end;
      Group& group = *open.back();
      if (group.tokens.empty()) group.first_token = i;
      group.tokens.push_back(line.substr(i, end - i));
      i = end - 1;
    }
  }
  if (!closed) return damaged();  // the line ends inside a group
  const Group* taken = first_holding(outer);
  if (taken == nullptr || taken->tokens.size() != fields) return damaged();
  for (std::string_view token : taken->tokens) {
    double value = 0.0;
    if (!model_number(token, value)) return damaged();
    record.values.push_back(value);
  }
  record.kind = ModelRecord::Kind::record;
  return record;
}

}  // namespace fuzz
