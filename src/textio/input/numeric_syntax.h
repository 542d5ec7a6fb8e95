// The written forms of a free-form numeric value: its syntax check, integer form and real form.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/input/read_status.h"

namespace textio::detail {

// True for the characters that end a numeric value inside its record: blank, tab, comma,
// slash, closing parenthesis and asterisk (the asterisk makes the value a repeat count).
bool ends_numeric_value(char c);

// Checks a numeric value (without its terminator): only digits, signs, one point and one
// exponent letter (D, E, Q in either case), each sign and letter in a place where a digit
// precedes or follows it as the free-form rules demand. Returns ReadFailure::none, or
// ReadFailure::syntax when it breaks them.
ReadFailure check_numeric_syntax(std::string_view value);

// True when a value that passed the syntax check has neither a point nor an exponent letter.
bool has_integer_form(std::string_view value);

// Converts an integer-form value: an optional leading sign, then decimal digits, from
// -2147483648 to 2147483647. Returns ReadFailure::none and sets `result`, or
// ReadFailure::conversion for a sign after the first character, any other non-digit, no digit
// at all, or a value outside the range.
ReadFailure convert_integer_form(std::string_view value, std::int32_t& result);

// A real-form value cut into its parts; the views point into the value's text.
struct DecimalParts {
  bool negative = false;             // the text begins with a minus sign
  std::string_view integer_digits;   // digits before the point
  std::string_view fraction_digits;  // digits after the point
  bool exponent_negative = false;    // the exponent carries a minus sign
  std::string_view exponent_digits;  // empty when the value has no exponent
};

// Cuts a value that passed the syntax check by the real-form syntax: [sign] digits [. digits]
// then optionally a letter D/E/Q with [sign] digits, or a sign with digits; a letter with
// nothing after it is no exponent. Returns ReadFailure::none, or ReadFailure::conversion when
// the text does not fit that form (a sign after exponent digits, a point in the exponent, a
// mantissa without a digit).
ReadFailure split_real_form(std::string_view value, DecimalParts& parts);

}  // namespace textio::detail
