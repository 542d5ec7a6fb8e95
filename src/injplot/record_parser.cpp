// Reading one line of an injection file's body into the numbers of its record.
#include "injplot/record_parser.h"

#include <cstring>

#include "injplot/number_syntax.h"

namespace injplot {
namespace {

// A line feed is not in the list: lines arrive without theirs, and one met inside a line stops the
// common form and leaves the line to the general reading.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Bytes that end a number in the common form; anything below 0x21 or 0x7F sends the line to the
// general reading, which tells blanks from binary data.
bool ends_token(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x21 without
  // this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F || c == '(' || c == ')';
}

// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "'" + std::string(...).
std::string quoted_token(std::string_view token) {
  constexpr std::size_t shown = 40;
  std::string quoted(1, '\'');
  quoted.append(token.substr(0, shown));
  // A token of 40 bytes is shown whole; one of 41 shows its first 40 and then the dots.
  quoted.append(token.size() <= shown ? "'" : "...'");
  return quoted;
}

}  // namespace

// One cache slot for each field. The layout is kept by reference, so it must outlive the parser.
RecordParser::RecordParser(const FieldLayout& layout) : layout_(layout), cache_(layout.names.size()) {}

RecordParser::Outcome RecordParser::parse(std::string_view line, bool ends_file, std::vector<double>& values,
                                          std::string& error) {
  // Must come before both readings: parse_common takes the expected count from this size, and both
  // write by index.
  values.resize(layout_.names.size());
  // A failed common reading may leave some values already overwritten, which does no harm, as the
  // general reading converts every field again before it returns a record.
  if (parse_common(line, values)) return Outcome::record;
  return parse_general(line, ends_file, values, error);
}

bool RecordParser::number_of_field(std::size_t field, std::string_view token, double& value) {
  CachedNumber& cached = cache_[field];
  // The text is compared, not the value, so "1.0" after "1.00" is converted anew. Tokens from
  // parse_common are never empty, so an empty slot of length 0 cannot match.
  if (token.size() == cached.length && std::memcmp(token.data(), cached.text.data(), token.size()) == 0) {
    value = cached.value;
    return true;
  }
  if (!parse_plain_number(token, value)) return false;
  // A token longer than the 32-byte slot is converted each time, and the slot keeps its earlier
  // pair of text and value, which still belong together.
  if (token.size() <= cached.text.size()) {
    std::memcpy(cached.text.data(), token.data(), token.size());
    cached.length = token.size();
    cached.value = value;
  }
  return true;
}

bool RecordParser::parse_common(std::string_view line, std::vector<double>& values) {
  const char* p = line.data();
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
  const std::size_t expected = values.size();
  std::size_t field = 0;
  for (;;) {
    skip_blanks();
    if (p == end || *p == '(') return false;
    if (*p == ')') break;
    const char* const start = p;
    while (p != end && !ends_token(*p)) ++p;
    // The token ended at '(' or at a control byte, not at a blank or ')'.
    if (p != end && !is_blank(*p) && *p != ')') return false;
    // Checked before the call below, which indexes the cache and the values by field.
    if (field == expected) return false;
    if (!number_of_field(field, std::string_view(start, static_cast<std::size_t>(p - start)), values[field])) {
      return false;
    }
    ++field;
  }
  ++p;
  skip_blanks();
  if (p == end || *p != ')') return false;
  ++p;
  skip_blanks();
  // Too few numbers, or text after the last ')', also go to the general reading, which words the
  // error.
  return p == end && field == expected;
}

RecordParser::Outcome RecordParser::parse_general(std::string_view line, bool ends_file, std::vector<double>& values,
                                                  std::string& error) {
  cut_line(line, tokens_);
  if (tokens_.blank) return Outcome::blank;
  const auto fail = [&](std::string message) {
    error = std::move(message);
    return Outcome::damaged;
  };
  if (!tokens_.error.empty()) return fail(tokens_.error);
  const std::size_t expected = layout_.names.size();
  const std::size_t found = tokens_.tokens.size();
  // Tested before the count, so that a record cut off after 3 of 9 numbers is told as unclosed,
  // not as short.
  if (tokens_.unclosed) {
    if (ends_file) {
      return fail("the file ends inside this record (" + std::to_string(found) + " of " + std::to_string(expected) +
                  " numbers, no closing ')')");
    }
    return fail("missing ')' at the end of the record");
  }
  if (found != expected) return fail("expected " + std::to_string(expected) + " numbers, found " + std::to_string(found));
  // Stops at the first bad field; messages count fields from 1.
  for (std::size_t i = 0; i < found; ++i) {
    const NumberStatus status = parse_number(tokens_.tokens[i], values[i]);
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
