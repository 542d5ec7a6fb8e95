// The three free-form read statements: finding the value in its records, classifying and storing it.
#include "textio/input/free_form_reader.h"

#include <string_view>

#include "textio/input/numeric_syntax.h"
#include "textio/input/real_conversion.h"

namespace textio {
namespace {

// A text value holds at most this many characters (its buffer has one byte more).
constexpr std::size_t longest_text_value = 2049;

ReadStatus failure(ReadFailure why) { return ReadStatus{why, 0}; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }
bool is_logical_letter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }

// The record a statement works in and its scan position.
class RecordCursor {
 public:
  explicit RecordCursor(RecordSource& source) : source_(source) {}

  // Takes the next record and scans from its start. The previous record is gone afterwards.
  ReadStatus next_record() {
    position_ = 0;
    record_ = {};
    return source_.next_record(record_);
  }

  // Skips blanks and tabs up to the value, taking further records while the current one
  // has nothing else, so that empty and all-blank records pass without effect.
  ReadStatus skip_to_value() {
    for (;;) {
      while (position_ < record_.size() && is_blank(record_[position_])) ++position_;
      if (position_ < record_.size()) return read_ok;
      if (const ReadStatus status = next_record(); !status.ok()) return status;
    }
  }

  bool at_end() const { return position_ >= record_.size(); }
  char current() const { return record_[position_]; }
  std::string_view rest() const { return record_.substr(position_); }
  void advance(std::size_t count) { position_ += count; }

 private:
  RecordSource& source_;
  std::string_view record_;
  std::size_t position_ = 0;
};

// True where a null value stands after a repeat count's asterisk.
bool null_after_count(const RecordCursor& cursor) {
  return cursor.at_end() || is_blank(cursor.current()) || cursor.current() == ',';
}

// ---- Integer and real items ----

// What the first characters made of an integer or real value.
struct NumericValue {
  enum class Kind { keep, logical, number };
  Kind kind = Kind::keep;
  bool truth = false;     // for Kind::logical
  std::string_view text;  // for Kind::number: the value without its terminator
};

// The first part of a statement for an integer or real item: takes the record, finds the value
// and classifies it, going past repeat counts. The text view is valid until the source's next
// call, which only the next statement makes.
ReadStatus locate_numeric_value(RecordSource& source, NumericValue& value) {
  RecordCursor cursor(source);
  if (const ReadStatus status = cursor.next_record(); !status.ok()) return status;
  if (const ReadStatus status = cursor.skip_to_value(); !status.ok()) return status;

  // Each pass classifies the characters at the cursor; a repeat count sends the characters
  // after its asterisk through the same table.
  for (;;) {
    const std::string_view rest = cursor.rest();
    const char first = rest[0];
    if (first == ',' || first == '/') {
      value.kind = NumericValue::Kind::keep;
      return read_ok;
    }
    if (is_quote(first)) return failure(ReadFailure::conversion);
    if (is_logical_letter(first) || (first == '.' && rest.size() > 1 && is_logical_letter(rest[1]))) {
      // Only the first letter counts; the rest of the record is discarded anyway.
      const char letter = first == '.' ? rest[1] : first;
      value.kind = NumericValue::Kind::logical;
      value.truth = letter == 'T' || letter == 't';
      return read_ok;
    }
    // A parenthesis would open a complex pair, which no item of this system can hold.
    if (first == '(' || first == ')') return failure(ReadFailure::syntax);

    std::size_t end = 0;
    while (end < rest.size() && !detail::ends_numeric_value(rest[end])) ++end;
    const std::string_view text = rest.substr(0, end);
    if (const ReadFailure error = detail::check_numeric_syntax(text); error != ReadFailure::none) return failure(error);
    if (end == rest.size() || rest[end] != '*') {
      value.kind = NumericValue::Kind::number;
      value.text = text;
      return read_ok;
    }

    // A repeat count: r must be a valid integer, but one item per statement leaves it no effect.
    std::int32_t count = 0;
    if (const ReadFailure error = detail::convert_integer_form(text, count); error != ReadFailure::none) {
      return failure(error);
    }
    cursor.advance(end + 1);
    if (null_after_count(cursor)) {
      value.kind = NumericValue::Kind::keep;
      return read_ok;
    }
  }
}

// ---- Text items ----

// Collects a text value straight into its item: the leftmost `length` characters are kept,
// and the count of all characters enforces the longest text value.
class TextValue {
 public:
  TextValue(char* item, std::size_t length) : item_(item), length_(length) {}

  // Adds one character; false when the value would exceed the longest text value (a syntax
  // failure).
  bool append(char c) {
    if (count_ == longest_text_value) return false;
    if (count_ < length_) item_[count_] = c;
    ++count_;
    return true;
  }

  // Pads a shorter value with blanks up to the item's length.
  void finish() {
    for (std::size_t i = count_; i < length_; ++i) item_[i] = ' ';
  }

 private:
  char* item_;
  std::size_t length_;
  std::size_t count_ = 0;
};

// A quoted value, the cursor at its opening delimiter. It goes on over as many records as it
// takes; the line end contributes nothing, and a doubled delimiter stands for one.
ReadStatus read_quoted(RecordCursor& cursor, TextValue& value) {
  const char delimiter = cursor.current();
  cursor.advance(1);
  for (;;) {
    if (cursor.at_end()) {
      // End of file inside an open quotation is the source's end-of-file failure.
      if (const ReadStatus status = cursor.next_record(); !status.ok()) return status;
      continue;
    }
    const char c = cursor.current();
    cursor.advance(1);
    if (c == delimiter) {
      // A delimiter that ends its record closes the value, whatever the next record holds.
      if (cursor.at_end() || cursor.current() != delimiter) {
        value.finish();
        return read_ok;
      }
      cursor.advance(1);
    }
    if (!value.append(c)) return failure(ReadFailure::syntax);
  }
}

// An undelimited value: it never goes on into the next record.
ReadStatus read_undelimited(RecordCursor& cursor, TextValue& value) {
  for (const char c : cursor.rest()) {
    if (is_blank(c) || c == ',' || c == '/' || c == '\0') break;
    if (!value.append(c)) return failure(ReadFailure::syntax);
  }
  value.finish();
  return read_ok;
}

// A null value leaves the item as it was, a logical form stores `if_true` or `if_false`: true
// when the value settles the item so, false for a number still to be converted.
template <typename Item>
bool settled_without_number(const NumericValue& value, Item& item, Item if_true, Item if_false) {
  switch (value.kind) {
    case NumericValue::Kind::keep: return true;
    case NumericValue::Kind::logical: item = value.truth ? if_true : if_false; return true;
    case NumericValue::Kind::number: break;
  }
  return false;
}

}  // namespace

ReadStatus read_integer_item(RecordSource& source, std::int32_t& item) {
  NumericValue value;
  if (const ReadStatus status = locate_numeric_value(source, value); !status.ok()) return status;
  if (settled_without_number(value, item, -1, 0)) return read_ok;
  if (detail::has_integer_form(value.text)) {
    if (const ReadFailure error = detail::convert_integer_form(value.text, item); error != ReadFailure::none) {
      return failure(error);
    }
    return read_ok;
  }
  // Real form: no range check; the low 32 bits of the truncated double are the item.
  detail::DecimalParts parts;
  if (const ReadFailure error = detail::split_real_form(value.text, parts); error != ReadFailure::none) {
    return failure(error);
  }
  double number = 0.0;
  if (!detail::convert_to_double(parts, number)) return failure(ReadFailure::conversion);
  item = detail::truncate_to_low_32_bits(number);
  return read_ok;
}

ReadStatus read_real_item(RecordSource& source, float& item) {
  NumericValue value;
  if (const ReadStatus status = locate_numeric_value(source, value); !status.ok()) return status;
  if (settled_without_number(value, item, -1.0f, 0.0f)) return read_ok;
  // Integer and real forms alike follow the real-form syntax: <5-1> is 0.5.
  detail::DecimalParts parts;
  if (const ReadFailure error = detail::split_real_form(value.text, parts); error != ReadFailure::none) {
    return failure(error);
  }
  float number = 0.0f;
  if (!detail::convert_to_single(parts, number)) return failure(ReadFailure::conversion);
  item = number;
  return read_ok;
}

ReadStatus read_text_item(RecordSource& source, char* item, std::size_t length) {
  RecordCursor cursor(source);
  if (const ReadStatus status = cursor.next_record(); !status.ok()) return status;
  if (const ReadStatus status = cursor.skip_to_value(); !status.ok()) return status;

  TextValue value(item, length);
  const std::string_view rest = cursor.rest();
  const char first = rest[0];
  if (first == ',' || first == '/') return read_ok;
  if (is_quote(first)) return read_quoted(cursor, value);

  // Digits directly followed by an asterisk are a repeat count; after it only a null value, a
  // slash or a quoted value may stand.
  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) ++digits;
  if (digits > 0 && digits < rest.size() && rest[digits] == '*') {
    std::int32_t count = 0;
    if (const ReadFailure error = detail::convert_integer_form(rest.substr(0, digits), count);
        error != ReadFailure::none) {
      return failure(error);
    }
    cursor.advance(digits + 1);
    if (null_after_count(cursor) || cursor.current() == '/') return read_ok;
    if (is_quote(cursor.current())) return read_quoted(cursor, value);
    return failure(ReadFailure::syntax);
  }
  return read_undelimited(cursor, value);
}

}  // namespace textio
