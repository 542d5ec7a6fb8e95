// Reading one line of an injection file's body into the numbers of its record.
#include "injplot/reading/record_parser.h"

#include <algorithm>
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
  // each marked word its bytes. Each must lie within a number, or the line is not like the last
  // one. Numbers are in order, so the search for the one holding a byte only moves forward, and
  // once a number has changed the rest of it need not be compared.
  changed_.clear();
  const char* const text = line.data();
  const char* const last = last_.data();
  const std::size_t size = line.size();
  const std::size_t words = size / 8;
  std::array<std::uint64_t, (longest_kept / 8 + 63) / 64> marks{};
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t now, before;
    std::memcpy(&now, text + 8 * w, 8);
    std::memcpy(&before, last + 8 * w, 8);
    marks[w / 64] |= static_cast<std::uint64_t>(now != before) << (w % 64);
  }
  std::size_t number = 0;
  const auto differs_at = [&](std::size_t at) {
    while (number < spans_.size() && spans_[number].start + spans_[number].length <= at) ++number;
    if (number == spans_.size() || at < spans_[number].start) return std::size_t{0};
    changed_.push_back(number);
    const std::size_t resume = spans_[number].start + spans_[number].length;  // where the comparing goes on
    ++number;
    return resume;
  };
  std::size_t at = 0;
  for (std::size_t w = 0; w < words; ++w) {
    if ((marks[w / 64] >> (w % 64) & 1) == 0) continue;
    for (std::size_t k = std::max(at, 8 * w); k < 8 * w + 8; ++k) {
      if (text[k] == last[k]) continue;
      at = differs_at(k);
      if (at == 0) return false;
      k = at - 1;
    }
  }
  for (std::size_t k = std::max(at, 8 * words); k < size; ++k) {
    if (text[k] == last[k]) continue;
    at = differs_at(k);
    if (at == 0) return false;
    k = at - 1;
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
  std::memcpy(last_.data(), text, line.size());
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
