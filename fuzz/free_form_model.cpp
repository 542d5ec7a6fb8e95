// A second, deliberately plain account of cutting records and of the three read statements,
// written from their rules, against which the reader fuzz target checks the real reader.
#include "free_form_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace fuzz {
namespace {

using textio::ReadFailure;

// The limit counts characters of the value itself, whatever the item's length. A quoted value
// fails at its 2050th character, with a doubled delimiter counting once, and an unquoted one fails
// when it is longer than 2049.
constexpr std::size_t longest_text_value = 2049;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }
bool is_letter(char c) { return c == 'D' || c == 'E' || c == 'Q' || c == 'd' || c == 'e' || c == 'q'; }
bool is_logical(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }

ModelOutcome failed(ReadFailure why, std::size_t used) {
  ModelOutcome outcome;
  outcome.kind = ModelOutcome::Kind::failed;
  outcome.failure = why;
  outcome.records_used = used;
  return outcome;
}

ModelOutcome kept(std::size_t used) {
  ModelOutcome outcome;
  outcome.kind = ModelOutcome::Kind::kept;
  outcome.records_used = used;
  return outcome;
}

ModelOutcome stored(std::size_t used) {
  ModelOutcome outcome;
  outcome.kind = ModelOutcome::Kind::stored;
  outcome.records_used = used;
  return outcome;
}

// The records of one statement and the place in them.
class Cursor {
 public:
  // Starts before the first record, with an empty one in hand, so take() has to succeed before
  // there is anything to look at. Only views are held, so the records must outlive the cursor.
  explicit Cursor(RecordView records) : records_(records) {}

  // Drops whatever is left of the current record. The count includes the record being read, and
  // that is the figure the outcomes report.
  bool take() {
    if (used_ == records_.size()) return false;
    record_ = records_[used_++];
    position_ = 0;
    return true;
  }

  // Blanks and tabs up to the value, over as many records as it takes.
  bool skip_to_value() {
    // Empty and all-blank records are passed over. After true the cursor is not at a record's end,
    // so callers may read rest()[0] without a check; after false the records have run out.
    for (;;) {
      while (position_ < record_.size() && is_blank(record_[position_])) ++position_;
      if (position_ < record_.size()) return true;
      if (!take()) return false;
    }
  }

  bool at_end() const { return position_ == record_.size(); }
  // Requires that at_end() is false, since the index is not checked.
  char current() const { return record_[position_]; }
  std::string_view rest() const { return std::string_view(record_).substr(position_); }
  void advance(std::size_t count) { position_ += count; }
  std::size_t used() const { return used_; }

 private:
  RecordView records_;
  std::size_t used_ = 0;
  std::string_view record_;
  std::size_t position_ = 0;
};

// ---- Numeric values ----

// The character rules of a numeric value: digits, signs, one point, one exponent letter; a
// sign or letter needs a digit between it and the sign before it (a letter: or the start); the
// last sign needs a digit after it; some digit must be there.
bool numeric_syntax_holds(std::string_view text) {
  // This is looser than the forms parsed later: "1+2+3" passes here and is refused only by
  // integer_form_value or real_form. The difference shows in the result, because a refusal here is
  // a syntax failure and a later one a conversion failure.
  bool point = false, letter = false, sign = false, digit = false, digit_since_sign = false;
  for (const char c : text) {
    if (is_digit(c)) {
      digit = digit_since_sign = true;
    } else if (is_sign(c)) {
      if (sign && !digit_since_sign) return false;
      sign = true;
      // A point does not reset this flag, so "1.E5" holds, while "+-1" fails at its second sign
      // and "1E+" at the final test.
      digit_since_sign = false;
    } else if (c == '.') {
      if (point) return false;
      point = true;
    } else if (is_letter(c)) {
      if (letter || !digit_since_sign) return false;
      letter = true;
    } else {
      return false;
    }
  }
  return digit && !(sign && !digit_since_sign);
}

// Signs inside the text do not count against the integer form. "1+2" therefore goes to
// integer_form_value and fails for an integer item, while a real item reads it as 1 x 10^2.
bool has_integer_form(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '.' || is_letter(c); });
}

// [sign] digits, from -2147483648 to 2147483647.
std::optional<std::int32_t> integer_form_value(std::string_view text) {
  bool negative = false;
  if (!text.empty() && is_sign(text[0])) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!is_digit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit product from overflowing however long the text is.
    // 2147483648 itself passes, because it is valid with a minus sign; without one the test
    // against the maximum refuses it.
    if (magnitude > (std::int64_t{1} << 31)) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The digit runs are views into the parsed text and must not outlive it. An empty exponent run
// stands for exponent 0, as in "5E" or "5".
struct RealText {
  bool negative = false;
  std::string_view integer_digits, fraction_digits;
  bool exponent_negative = false;
  std::string_view exponent_digits;
};

// Moves `position` past the run; with no digit there the run is empty and `position` stays.
std::string_view digit_run(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  while (position < text.size() && is_digit(text[position])) ++position;
  return text.substr(start, position - start);
}

// [sign] digits [. digits], then a letter with [sign] digits, a letter alone, or a sign with
// digits; nothing else.
std::optional<RealText> real_form(std::string_view text) {
  RealText parts;
  std::size_t position = 0;
  if (position < text.size() && is_sign(text[position])) parts.negative = text[position++] == '-';
  parts.integer_digits = digit_run(text, position);
  if (position < text.size() && text[position] == '.') {
    ++position;
    parts.fraction_digits = digit_run(text, position);
  }
  // A point without a digit on either side is no value: ".+5" passes the character rules and stops
  // here.
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) return std::nullopt;
  if (position == text.size()) return parts;
  if (is_letter(text[position])) {
    if (++position == text.size()) return parts;
    if (is_sign(text[position])) parts.exponent_negative = text[position++] == '-';
  } else if (is_sign(text[position])) {
    parts.exponent_negative = text[position++] == '-';
  } else {
    return std::nullopt;
  }
  parts.exponent_digits = digit_run(text, position);
  // Text left after the exponent refuses the whole value: in "1+2+3" the run ends at the second
  // sign.
  if (parts.exponent_digits.empty() || position != text.size()) return std::nullopt;
  return parts;
}

// The value in the form the C library reads: [-]digits.digitse[-]digits.
std::string decimal_text(const RealText& parts) {
  // The exponent letter is replaced by 'e', as strtod does not take D or Q for one. ".5-3" becomes
  // "0.5e-3" and "5E" becomes "5.e0".
  std::string text = parts.negative ? "-" : "";
  text += parts.integer_digits.empty() ? "0" : std::string(parts.integer_digits);
  text += '.';
  text += parts.fraction_digits;
  text += 'e';
  if (parts.exponent_negative) text += '-';
  text += parts.exponent_digits.empty() ? "0" : std::string(parts.exponent_digits);
  return text;
}

// The C library's correctly rounded 10^e.
double exact_power_of_ten(int e) { return std::strtod(("1e" + std::to_string(e)).c_str(), nullptr); }

// 10^e as the single-precision conversion forms it: correctly rounded from -46 to 38, below
// that the rounded product of two correctly rounded factors.
double conversion_power(int e) {
  // The caller's limits keep e between -72 and 38: at most 27 digits are used, and e plus their
  // count is from -45 to 39. At -72 the factors are 10^13 and 10^-85.
  if (e >= -46) return exact_power_of_ten(e);
  if (e >= -66) return exact_power_of_ten(66 + e) * exact_power_of_ten(-66);
  return exact_power_of_ten(85 + e) * exact_power_of_ten(-85);
}

// The eight steps of the conversion to single precision; nullopt when the value overflows.
std::optional<float> single_value(const RealText& parts) {
  // The sign of zero matters, because the fuzz target compares real items bit by bit.
  const float zero = parts.negative ? -0.0f : 0.0f;
  const std::string digits = std::string(parts.integer_digits) + std::string(parts.fraction_digits);
  const std::size_t first = digits.find_first_not_of('0');
  // Zero digits settle the value before the exponent is looked at, so "0E99999999" is zero and not
  // an overflow.
  if (first == std::string::npos) return zero;

  std::string_view exponent = parts.exponent_digits;
  while (!exponent.empty() && exponent.front() == '0') exponent.remove_prefix(1);
  // Leading zeros are gone, so seven digits mean an exponent of at least 1000000. Deciding here
  // keeps the sum below from overflowing on a long run of digits.
  if (exponent.size() >= 7) {
    if (parts.exponent_negative) return zero;
    return std::nullopt;
  }
  std::int64_t written = 0;
  for (const char c : exponent) written = written * 10 + (c - '0');
  if (parts.exponent_negative) written = -written;

  const std::string significant = digits.substr(first);
  // Digits after the 27th are cut, not rounded, and each raises the exponent by one: 30
  // significant digits give m = 27 and ignored = 3.
  const auto m = static_cast<std::int64_t>(std::min<std::size_t>(significant.size(), 27));
  const auto ignored = static_cast<std::int64_t>(significant.size()) - m;
  // For "12.34E5" the digits are 1234, so e = 5 - 2 + 0 = 3 and m = 4, which is 1234 x 10^3.
  const std::int64_t e = written - static_cast<std::int64_t>(parts.fraction_digits.size()) + ignored;
  // The value lies from 10^(e+m-1) up to 10^(e+m). A sum of 40 is thus at least 10^39, beyond
  // single precision, and a sum of -46 is below 10^-46, which rounds to zero. "1E38" has the sum
  // 39 and is left to the comparisons below.
  if (e + m > 39) return std::nullopt;
  if (e + m < -45) return zero;

  double z = 0.0;
  // A group of nine digits is exact in double precision, so rounding comes only from joining the
  // groups. Other group sizes or another order of operations could change the last bit of the
  // result.
  for (std::int64_t start = 0; start < m; start += 9) {
    const std::int64_t length = std::min<std::int64_t>(9, m - start);
    const double group = std::strtod(
        significant.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)).c_str(), nullptr);
    z = start == 0 ? group : z * exact_power_of_ten(static_cast<int>(length)) + group;
  }
  const double x = conversion_power(static_cast<int>(e)) * z;

  float magnitude = 0.0f;
  if (x > 3.4028235677973362e+38) return std::nullopt;
  if (x >= 1.1754943157898259e-38) {
    // Values from the largest float up to the overflow limit become the largest float, without
    // relying on the cast.
    magnitude =
        x >= double(std::numeric_limits<float>::max()) ? std::numeric_limits<float>::max() : static_cast<float>(x);
  } else if (x >= 7.006492321624087e-46) {
    // Subnormal floats are multiples of 2^-149, so the value is scaled to that unit, rounded to a
    // whole number with halves away from zero, and scaled back. Anything smaller than the bound
    // above stays 0.
    magnitude = static_cast<float>(std::round(std::ldexp(x, 149)) * std::ldexp(1.0, -149));
  }
  return parts.negative ? -magnitude : magnitude;
}

// Truncation toward zero to 64 bits, of which the low 32; 0 from 2^63 on.
std::int32_t low_32_bits(double x) {
  // The cast below is undefined for a double outside the 64-bit range, and the negated test
  // catches NaN as well. Within the range 4294967297.0 gives 1 and -1.9 gives -1.
  if (!(std::fabs(x) < 0x1p63)) return 0;
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x))));
}

ModelOutcome integer_from_real_form(const RealText& parts, std::size_t used) {
  const std::string text = decimal_text(parts);
  const double nearest = std::strtod(text.c_str(), nullptr);
  constexpr double largest = std::numeric_limits<double>::max();
  if (std::isinf(nearest)) {
    // strtod gives infinity for any text this large, so the wider type tells how far past the
    // limit it is. Where long double is no wider than double, both sides are infinite and the
    // outcome is the failure.
    if (std::fabs(std::strtold(text.c_str(), nullptr)) >= 2.0L * largest) return failed(ReadFailure::conversion, used);
    // Just past the largest double, a rounding that goes down keeps the value, which gives 0.
    ModelOutcome edge = stored(used);
    edge.integers = {0};
    edge.or_conversion_failure = true;
    return edge;
  }
  ModelOutcome outcome = stored(used);
  // The nearest double and its two neighbours are all accepted: "2.99999999999999999999" is
  // nearest to 3.0, whose lower neighbour truncates to 2. The nearest stays in the middle, where
  // the fuzz target's message picks the value to show.
  outcome.integers = {low_32_bits(std::nextafter(nearest, -largest)), low_32_bits(nearest),
                      low_32_bits(std::nextafter(nearest, largest))};
  outcome.or_conversion_failure = std::fabs(nearest) == largest;  // the next one up overflows
  return outcome;
}

ModelOutcome numeric_statement(RecordView records, bool integer_item) {
  Cursor cursor(records);
  if (!cursor.take() || !cursor.skip_to_value()) return ModelOutcome{};
  std::string_view rest = cursor.rest();
  const std::size_t used = cursor.used();
  for (;;) {
    // `rest` is never empty here: skip_to_value() found a character, and the repeat branch returns
    // before an empty rest can come round.
    const char first = rest[0];
    if (first == ',' || first == '/') return kept(used);
    if (is_quote(first)) return failed(ReadFailure::conversion, used);
    // The first letter alone decides, and what follows it is not examined, so "Tx" stores true as
    // well.
    if (is_logical(first) || (first == '.' && rest.size() > 1 && is_logical(rest[1]))) {
      const char letter = first == '.' ? rest[1] : first;
      const bool truth = letter == 'T' || letter == 't';
      ModelOutcome outcome = stored(used);
      outcome.integers = {truth ? -1 : 0};
      outcome.real_bits = std::bit_cast<std::uint32_t>(truth ? -1.0f : 0.0f);
      return outcome;
    }
    if (first == '(' || first == ')') return failed(ReadFailure::syntax, used);

    // An opening parenthesis does not end the text, so "1(2" breaks the character rules, while
    // "5)" reads 5. A leading '*' leaves the text empty, which also fails them.
    const std::size_t end = std::min(rest.find_first_of(" \t,/)*"), rest.size());
    const std::string_view text = rest.substr(0, end);
    if (!numeric_syntax_holds(text)) return failed(ReadFailure::syntax, used);
    if (end < rest.size() && rest[end] == '*') {
      // The repeat count must be a 32-bit integer, but its size has no further effect. "3*5" goes
      // round again with "5", and "1.5*2" is a conversion failure.
      if (!integer_form_value(text)) return failed(ReadFailure::conversion, used);
      rest.remove_prefix(end + 1);
      if (rest.empty() || is_blank(rest[0]) || rest[0] == ',') return kept(used);
      continue;
    }

    if (integer_item && has_integer_form(text)) {
      const std::optional<std::int32_t> value = integer_form_value(text);
      if (!value) return failed(ReadFailure::conversion, used);
      ModelOutcome outcome = stored(used);
      outcome.integers = {*value};
      return outcome;
    }
    const std::optional<RealText> parts = real_form(text);
    if (!parts) return failed(ReadFailure::conversion, used);
    if (integer_item) return integer_from_real_form(*parts, used);
    const std::optional<float> value = single_value(*parts);
    if (!value) return failed(ReadFailure::conversion, used);
    ModelOutcome outcome = stored(used);
    outcome.real_bits = std::bit_cast<std::uint32_t>(*value);
    return outcome;
  }
}

// ---- Text values ----

ModelOutcome stored_text(std::string value, std::size_t length, std::size_t used) {
  ModelOutcome outcome = stored(used);
  // Cuts a longer value to the item's length and pads a shorter one with blanks.
  value.resize(length, ' ');
  outcome.text = std::move(value);
  return outcome;
}

// From the opening delimiter at the cursor to the closing one, over records.
ModelOutcome quoted_value(Cursor& cursor, std::size_t length) {
  const char delimiter = cursor.current();
  cursor.advance(1);
  std::string value;
  std::size_t count = 0;
  for (;;) {
    // A record's end adds nothing to the value: "'ab" followed by "c'" gives abc. If the records
    // run out first, the statement needs more input.
    if (cursor.at_end()) {
      if (!cursor.take()) return ModelOutcome{};
      continue;
    }
    const char c = cursor.current();
    cursor.advance(1);
    if (c == delimiter) {
      // A delimiter followed by another in the same record stands for one character, so 'it''s'
      // gives it's. At the record's end it closes the value; the next record is not consulted.
      if (cursor.at_end() || cursor.current() != delimiter) return stored_text(value, length, cursor.used());
      cursor.advance(1);
    }
    if (count == longest_text_value) return failed(ReadFailure::syntax, cursor.used());
    // Characters beyond the item's length are dropped but still counted and scanned, so the
    // closing delimiter is found and the limit applies to the whole value.
    if (value.size() < length) value += c;
    ++count;
  }
}

}  // namespace

ModelInput model_records(std::string_view bytes, InputEnding ending) {
  ModelInput input;
  const int end_code = ending == InputEnding::end_of_file_code ? end_of_file_code : 0;
  input.end = ending == InputEnding::refusal ? textio::ReadStatus{ReadFailure::refused, refusal_code}
                                             : textio::ReadStatus{ReadFailure::end_of_file, end_code};
  std::size_t start = 0;
  // A line feed at the very end opens no further record: "a\n" is one record, and "a\n\n" is two,
  // the second empty.
  while (start < bytes.size()) {
    const std::size_t line_feed = bytes.find('\n', start);
    std::string record;
    if (line_feed == std::string_view::npos) {
      if (ending == InputEnding::refusal) break;  // an unfinished line is lost with the refusal
      record = bytes.substr(start);
      start = bytes.size();
    } else {
      record = bytes.substr(start, line_feed - start);
      if (!record.empty() && record.back() == '\r') record.pop_back();
      start = line_feed + 1;
    }
    // The test comes after the carriage return is dropped, so 0x1A followed by "\r\n" ends the
    // input too. The code becomes 0 whatever ending was asked for.
    if (record == "\x1a") {
      input.end = textio::ReadStatus{ReadFailure::end_of_file, 0};
      break;
    }
    input.records.push_back(std::move(record));
  }
  return input;
}

ModelOutcome model_integer_statement(RecordView records) { return numeric_statement(records, true); }

ModelOutcome model_real_statement(RecordView records) { return numeric_statement(records, false); }

ModelOutcome model_text_statement(RecordView records, std::size_t length) {
  Cursor cursor(records);
  if (!cursor.take() || !cursor.skip_to_value()) return ModelOutcome{};
  const std::string_view rest = cursor.rest();
  const char first = rest[0];
  if (first == ',' || first == '/') return kept(cursor.used());
  if (is_quote(first)) return quoted_value(cursor, length);

  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) ++digits;
  // Digits count as a repeat only with '*' right after them; "12ab" is ordinary text.
  if (digits > 0 && digits < rest.size() && rest[digits] == '*') {
    if (!integer_form_value(rest.substr(0, digits))) return failed(ReadFailure::conversion, cursor.used());
    cursor.advance(digits + 1);
    // at_end() is tested first because current() needs a character.
    if (cursor.at_end() || is_blank(cursor.current()) || cursor.current() == ',' || cursor.current() == '/') {
      return kept(cursor.used());
    }
    if (is_quote(cursor.current())) return quoted_value(cursor, length);
    // After a repeat count only a quoted value is accepted, unlike the numeric statements, where
    // "3*5" reads 5.
    return failed(ReadFailure::syntax, cursor.used());
  }

  // The explicit length 5 keeps the NUL among the ending characters; without it the literal would
  // stop before the NUL. A '*' does not end the text, and a NUL in first place gives an empty
  // value, stored as blanks.
  const std::size_t end = std::min(rest.find_first_of(std::string_view(" \t,/\0", 5)), rest.size());
  if (end > longest_text_value) return failed(ReadFailure::syntax, cursor.used());
  return stored_text(std::string(rest.substr(0, end)), length, cursor.used());
}

}  // namespace fuzz
