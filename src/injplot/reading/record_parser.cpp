// Reading one line of an injection file's body into the numbers of its record.
#include "injplot/reading/record_parser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "injplot/reading/number_syntax.h"

namespace injplot {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Bytes that end a number in the common form; anything below 0x21 or 0x7F sends the line to the
// general reading, which tells blanks from binary data.
bool ends_token(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F || c == '(' || c == ')';
}

// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "'" + std::string(...).
std::string quoted_token(std::string_view token) {
  constexpr std::size_t shown = 40;
  std::string quoted(1, '\'');
  quoted.append(token.substr(0, shown));
  quoted.append(token.size() <= shown ? "'" : "...'");
  return quoted;
}

std::uint64_t word_at(const char* bytes, std::size_t w) {
  std::uint64_t word;
  std::memcpy(&word, bytes + 8 * w, 8);
  return word;
}

// The first of `count` bytes (at most 8) at which `a` and `b` differ; `count` when none does.
std::size_t first_differing_byte(const char* a, const char* b, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a, count);
    std::memcpy(&y, b, count);
    const std::uint64_t differing = x ^ y;
    return differing == 0 ? count : static_cast<std::size_t>(std::countr_zero(differing)) / 8;
  } else {
    std::size_t k = 0;
    while (k < count && a[k] == b[k]) ++k;
    return k;
  }
}

}  // namespace

RecordParser::RecordParser(const FieldLayout& layout) : layout_(layout), values_(layout.names.size()) {}

RecordParser::Outcome RecordParser::parse(std::string_view line, bool ends_file, std::string& error) {
  all_changed_ = false;
  if (parse_like_last(line)) return Outcome::record;
  all_changed_ = true;
  if (parse_common(line)) return Outcome::record;
  return parse_general(line, ends_file, error);
}

bool RecordParser::parse_like_last(std::string_view line) {
  if (line.size() != last_length_ || last_length_ == 0) return false;
  // Step 1: the bytes that differ, found eight at a time: first a mark for each word of eight
  // that differs at all (without a branch, as most lines differ in a word or two only), then in
  // each marked word its differing bytes. Each must lie within a number, or the line is not like
  // the last one. Numbers are in order, so the search for the one holding a byte only moves
  // forward, and once a number has changed the rest of it need not be compared.
  static_assert(longest_kept <= std::size_t{8} * 64, "one mark for each word of a kept line");
  changed_.clear();
  const char* const text = line.data();
  const char* const last = last_.data();
  const std::size_t size = line.size();
  const std::size_t words = size / 8;
  std::uint64_t marks = 0;
  for (std::size_t w = 0; w < words; ++w)
    marks |= static_cast<std::uint64_t>(word_at(text, w) != word_at(last, w)) << w;
  std::size_t number = 0;
  std::size_t resume = 0;  // bytes before this lie in a number known to have changed, or are equal
  // The byte at `at` differs: it must lie in a number, which has changed then.
  const auto changed_at = [&](std::size_t at) {
    while (number < spans_.size() && spans_[number].start + spans_[number].length <= at) ++number;
    if (number == spans_.size() || at < spans_[number].start) return false;
    changed_.push_back(number);
    resume = spans_[number].start + spans_[number].length;
    ++number;
    return true;
  };
  while (marks != 0) {
    const std::size_t at = 8 * static_cast<std::size_t>(std::countr_zero(marks));
    marks &= marks - 1;
    for (std::size_t k = std::max(at, resume); k < at + 8; ++k) {
      k += first_differing_byte(text + k, last + k, at + 8 - k);
      if (k < at + 8 && !changed_at(k)) return false;
      k = std::max(k, resume) - 1;
    }
  }
  for (std::size_t k = std::max(resume, 8 * words); k < size; ++k) {
    if (text[k] != last[k]) {
      if (!changed_at(k)) return false;
      k = resume - 1;
    }
  }
  // Step 2: the changed numbers, each of which must be plain (so that it holds no blank or
  // parenthesis, and the line's form is the last one's).
  for (std::size_t k : changed_) {
    double value = 0.0;
    if (!parse_plain_number(line.substr(spans_[k].start, spans_[k].length), value)) {
      last_length_ = 0;  // some values are this line's already: the last line is no longer kept
      return false;
    }
    values_[k] = value;
  }
  // Only the changed numbers differ from the line kept.
  for (std::size_t k : changed_) std::memcpy(last_.data() + spans_[k].start, text + spans_[k].start, spans_[k].length);
  return true;
}

bool RecordParser::parse_common(std::string_view line) {
  const char* const begin = line.data();
  const char* p = begin;
  const char* const end = p + line.size();
  const auto skip_blanks = [&] {
    while (p != end && is_blank(*p)) ++p;
  };
  skip_blanks();
  if (p == end || *p != '(') return false;
  ++p;
  skip_blanks();
  if (p == end || *p != '(') return false;
  ++p;
  const std::size_t expected = values_.size();
  last_length_ = 0;  // kept again only once this line has the form
  spans_.clear();
  std::size_t field = 0;
  for (;;) {
    skip_blanks();
    if (p == end || *p == '(') return false;
    if (*p == ')') break;
    const char* const start = p;
    while (p != end && !ends_token(*p)) ++p;
    if (p != end && !is_blank(*p) && *p != ')') return false;
    if (field == expected) return false;
    const std::string_view token(start, static_cast<std::size_t>(p - start));
    if (!parse_plain_number(token, values_[field])) return false;
    spans_.push_back({static_cast<std::size_t>(start - begin), token.size()});
    ++field;
  }
  ++p;
  skip_blanks();
  if (p == end || *p != ')') return false;
  ++p;
  skip_blanks();
  if (p != end || field != expected) return false;
  // Kept for the next line, which is most likely of the same form.
  last_length_ = line.size() <= longest_kept ? line.size() : 0;
  if (last_length_ > 0) std::memcpy(last_.data(), begin, line.size());
  return true;
}

RecordParser::Outcome RecordParser::parse_general(std::string_view line, bool ends_file, std::string& error) {
  cut_line(line, tokens_);
  if (tokens_.blank) return Outcome::blank;
  const auto fail = [&](std::string message) {
    error = std::move(message);
    return Outcome::damaged;
  };
  if (!tokens_.error.empty()) return fail(tokens_.error);
  const std::size_t expected = layout_.names.size();
  const std::size_t found = tokens_.tokens.size();
  if (tokens_.unclosed) {
    if (ends_file) {
      return fail("the file ends inside this record (" + std::to_string(found) + " of " + std::to_string(expected) +
                  " numbers, no closing ')')");
    }
    return fail("missing ')' at the end of the record");
  }
  if (found != expected)
    return fail("expected " + std::to_string(expected) + " numbers, found " + std::to_string(found));
  last_length_ = 0;  // the values are no longer the kept line's
  for (std::size_t i = 0; i < found; ++i) {
    const NumberStatus status = parse_number(tokens_.tokens[i], values_[i]);
    if (status == NumberStatus::not_a_number) {
      return fail("field " + std::to_string(i + 1) + " (" + layout_.names[i] + "): " + quoted_token(tokens_.tokens[i]) +
                  " is not a number");
    }
    if (status == NumberStatus::out_of_range) {
      return fail("field " + std::to_string(i + 1) + " (" + layout_.names[i] + "): " + quoted_token(tokens_.tokens[i]) +
                  " is out of range");
    }
  }
  return Outcome::record;
}

}  // namespace injplot
