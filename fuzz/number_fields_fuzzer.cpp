// Fuzz target: every float and double the input's bit patterns make, through the exponent
// field, the free-form number field and the integer field, checked character by character and
// for digits that are the value correctly rounded (or, in a point record's field of 8 or 9
// digits, the fewest digits that read back as it).
//
// Input: byte 0 and 1 give the width and digits of a further exponent field (beside the point
// records' 12 and 4), byte 2 the width of an integer field; then every 4 bytes are a float and
// every 8 bytes a double and a 64-bit integer.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "decimal_digits.h"
#include "exact_decimal.h"
#include "fuzz_check.h"
#include "textio/format/number_fields.h"
#include "textio/format/point_record_shape.h"

namespace fuzz {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string right_justified(const std::string& text, std::size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string left_after_blank(const std::string& text, std::size_t width) {
  if (text.size() + 1 > width) return std::string(width, '*');
  std::string field = " " + text;
  return field + std::string(width - field.size(), ' ');
}

// The text without its leading blanks; the blanks must be there only to fill the field.
std::string_view without_leading_blanks(std::string_view field) {
  return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

// The number a printed text stands for, as std::from_chars reads it back; a rounding of the
// largest doubles can lie beyond them, which reads back as out of range.
struct ReadBack {
  double value = 0.0;
  bool out_of_range = false;
  bool operator==(const ReadBack&) const = default;
};

ReadBack read_back(std::string_view text) {
  ReadBack back;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back.value);
  back.out_of_range = error == std::errc::result_out_of_range;
  if ((error != std::errc{} && !back.out_of_range) || end != text.data() + text.size()) {
    fail("printed text does not read back: " + shown(text));
  }
  return back;
}

// |value| rounded to `digits` significant digits by the standard library, read back.
ReadBack standard_rounding(double value, int digits) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, digits - 1);
  return read_back(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Checks the exponent-form text [-]d.dddE±e..e of a finite non-zero value: `digits` after the
// point, `exponent_digits` in the exponent, and the digits |value| correctly rounded.
void check_exponent_text(std::string_view text, double value, int digits, int exponent_digits, const char* field) {
  const bool negative = std::signbit(value);
  const std::size_t sign = negative ? 1 : 0;
  const auto d = static_cast<std::size_t>(digits);
  const auto x = static_cast<std::size_t>(exponent_digits);
  const bool shaped =
      text.size() == sign + 2 + d + 2 + x && (!negative || text[0] == '-') && all_digits(text.substr(sign, 1)) &&
      text[sign + 1] == '.' && (d == 0 || all_digits(text.substr(sign + 2, d))) && text[sign + 2 + d] == 'E' &&
      (text[sign + 3 + d] == '+' || text[sign + 3 + d] == '-') && all_digits(text.substr(sign + 4 + d, x));
  if (!shaped) fail(std::string(field) + ": malformed text " + shown(text));
  const std::string mantissa = std::string(text.substr(sign, 1)) + std::string(text.substr(sign + 2, d));
  int exponent = 0;
  std::from_chars(text.data() + sign + 4 + d, text.data() + text.size(), exponent);
  if (text[sign + 3 + d] == '-') exponent = -exponent;
  if (!is_rounded_to_significant_digits(value, mantissa, exponent)) {
    fail(std::string(field) + ": " + shown(text) + " is not the value correctly rounded (bits " +
         std::to_string(std::bit_cast<std::uint64_t>(value)) + ")");
  }
  if (read_back(text.substr(sign)) != standard_rounding(value, digits + 1)) {
    fail(std::string(field) + ": " + shown(text) + " reads back unlike std::to_chars's rounding");
  }
}

// render_exponent_field(value, width, digits) for any width and digits: exactly `width`
// characters, asterisks when the text does not fit.
void check_exponent_field(float value, int width, int digits, const std::string& field) {
  if (width <= 0) {
    require(field.empty(), "an exponent field of no width is not empty");
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (field.size() != w) fail("exponent field of width " + std::to_string(width) + " is " + shown(field));
  if (std::isnan(value) || std::isinf(value)) {
    const std::string word = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    if (field != left_after_blank(word, w)) fail("exponent field of NaN or Infinity is " + shown(field));
    return;
  }
  if (digits < 0 || digits > width - 6) {
    if (field != std::string(w, '*')) fail("an exponent field without room is " + shown(field));
    return;
  }
  if (value == 0.0f) {
    if (field != right_justified("0." + std::string(static_cast<std::size_t>(digits), '0') + "E+00", w)) {
      fail("exponent field of zero is " + shown(field));
    }
    return;
  }
  // The one text that does not fit once the room for it was there: a minus sign in a full field.
  if (std::signbit(value) && digits == width - 6) {
    if (field != std::string(w, '*')) fail("a negative value in a full exponent field is " + shown(field));
    return;
  }
  const std::string_view text = without_leading_blanks(field);
  check_exponent_text(text, double(value), digits, 2, "exponent field");
}

// The shortest form of a point record's field: `fast` has the layout of `exact` (the value
// rounded), reads back as `value`, and shows no more digits than the fewest that read back.
void check_shortest_form(float value, std::string_view fast, std::string_view exact, int significant) {
  bool laid_out = fast.size() == exact.size();
  for (std::size_t i = 0; laid_out && i < fast.size(); ++i) {
    const bool digit_place = exact[i] >= '0' && exact[i] <= '9';
    laid_out = digit_place ? fast[i] >= '0' && fast[i] <= '9' : fast[i] == exact[i];
  }
  const std::optional<float> back = test_support::read_back(without_leading_blanks(fast));
  const int digits = test_support::digits_shown(fast);
  if (!laid_out || !back || std::bit_cast<std::uint32_t>(*back) != std::bit_cast<std::uint32_t>(value) ||
      (digits > 1 && test_support::some_decimal_of_digits_reads_back(value, digits - 1))) {
    fail("render_exponent_field_into wrote " + shown(fast) + " for bits " +
         std::to_string(std::bit_cast<std::uint32_t>(value)) + " at " + std::to_string(significant) +
         " digits: not the fewest digits that read back");
  }
}

void check_float(float value, int width, int digits) {
  // The data field of a point record of every number of digits a run may write, checked
  // digit by digit and against the hot path, which must write exactly the field's bytes (a
  // write past them trips the address sanitizer). From 8 digits on the hot path writes the
  // shortest form wherever a decimal of the field's digits reads back.
  for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
    const int significant = shape.significant_digits;
    const auto field_width = static_cast<std::size_t>(shape.field_width());
    const std::string field = textio::render_exponent_field(value, shape.field_width(), shape.digits_after_point());
    check_exponent_field(value, shape.field_width(), shape.digits_after_point(), field);
    const auto fast = std::make_unique<char[]>(field_width);
    textio::render_exponent_field_into(fast.get(), value, shape);
    const std::string_view fast_field(fast.get(), field_width);
    if (shape.writes_shortest_form() && std::isfinite(value) && value != 0.0f &&
        test_support::some_decimal_of_digits_reads_back(value, significant)) {
      check_shortest_form(value, fast_field, field, significant);
    } else if (fast_field != field) {
      fail("render_exponent_field_into wrote " + shown(fast_field) + ", render_exponent_field " + shown(field) +
           " (bits " + std::to_string(std::bit_cast<std::uint32_t>(value)) + ", " + std::to_string(significant) +
           " digits)");
    }
  }
  check_exponent_field(value, width, digits, textio::render_exponent_field(value, width, digits));
}

// The 24 characters of the free-form number field.
void check_double(double value) {
  const std::string field = textio::render_free_form_number(value);
  if (field.size() != 24) fail("free-form number field is " + shown(field));
  if (std::isnan(value) || std::isinf(value)) {
    const std::string word = std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
    if (field != left_after_blank(word, 24)) fail("free-form field of NaN or Infinity is " + shown(field));
    return;
  }
  if (value == 0.0) {
    if (field != "  0.000000000000000E+000") fail("free-form field of zero is " + shown(field));
    return;
  }

  // The form follows r, |v| rounded to 15 significant digits: its exponent is v's, or one more
  // when the rounding carries into a new digit, which a tie does exactly when it goes to even.
  const int e = decimal_exponent(value);
  const bool carries = is_rounded_to_significant_digits(value, "1" + std::string(14, '0'), e + 1);
  const int r_exponent = carries ? e + 1 : e;
  const bool negative = std::signbit(value);

  if (r_exponent >= -1 && r_exponent < 15) {
    // Fixed form: K digits before the point ("0" when r < 1), 15 - K after it, in 19 characters.
    const int k = r_exponent >= 0 ? r_exponent + 1 : 0;
    const std::string_view left = std::string_view(field).substr(0, 19);
    if (field.substr(19) != "     ") fail("free-form fixed form does not end in five blanks: " + shown(field));
    const std::string_view text = without_leading_blanks(left);
    const std::size_t sign = negative ? 1 : 0;
    const auto integer_digits = static_cast<std::size_t>(k == 0 ? 1 : k);
    const auto decimals = static_cast<std::size_t>(15 - k);
    const bool shaped = text.size() == sign + integer_digits + 1 + decimals && (!negative || text[0] == '-') &&
                        all_digits(text.substr(sign, integer_digits)) && text[sign + integer_digits] == '.' &&
                        (decimals == 0 || all_digits(text.substr(sign + integer_digits + 1))) &&
                        (k == 0 ? text[sign] == '0' : text[sign] != '0');
    if (!shaped) fail("free-form fixed form is malformed: " + shown(field));
    const std::string number =
        std::string(text.substr(sign, integer_digits)) + std::string(text.substr(sign + integer_digits + 1));
    if (!is_rounded_to_decimals(value, number, static_cast<int>(decimals))) {
      fail("free-form fixed form " + shown(field) + " is not the value correctly rounded (bits " +
           std::to_string(std::bit_cast<std::uint64_t>(value)) + ")");
    }
    return;
  }
  if (field.size() - without_leading_blanks(field).size() != (negative ? 1u : 2u)) {
    fail("free-form exponent form is not right-justified: " + shown(field));
  }
  check_exponent_text(without_leading_blanks(field), value, 15, 3, "free-form exponent form");
}

void check_integer(std::int64_t value, int width) {
  const std::string field = textio::render_integer_field(value, width);
  if (width <= 0) {
    require(field.empty(), "an integer field of no width is not empty");
    return;
  }
  if (field != right_justified(std::to_string(value), static_cast<std::size_t>(width))) {
    fail("integer field of width " + std::to_string(width) + " for " + std::to_string(value) + " is " + shown(field));
  }
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  if (size < 3) return 0;
  const int width = data[0] % 40 - 2;
  const int digits = data[1] % 40 - 3;
  const int integer_width = data[2] % 26 - 2;
  const std::uint8_t* words = data + 3;
  const std::size_t count = size - 3;
  for (std::size_t i = 0; i + 4 <= count; i += 4) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, words + i, sizeof bits);
    check_float(std::bit_cast<float>(bits), width, digits);
  }
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, words + i, sizeof bits);
    check_double(std::bit_cast<double>(bits));
    check_integer(std::bit_cast<std::int64_t>(bits), integer_width);
  }
  return 0;
}
