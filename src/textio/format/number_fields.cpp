// Renders integers, the free-form number field and exponent fields as fixed-width text.
#include "textio/format/number_fields.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

#include "textio/format/powers_of_ten.h"

namespace textio {
namespace {

// `text` right-justified in `width` characters, or `width` asterisks when it does not fit:
// a number too wide for its field is never cut, it is replaced.
std::string right_justified(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto field_width = static_cast<std::size_t>(width);
  if (text.size() > field_width) return std::string(field_width, '*');
  std::string field(field_width - text.size(), ' ');
  field.append(text);
  return field;
}

// NaN and Infinity are not right-justified: they stand after one blank at the left.
std::string left_after_blank(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto field_width = static_cast<std::size_t>(width);
  if (text.size() + 1 > field_width) return std::string(field_width, '*');
  std::string field(field_width, ' ');
  field.replace(1, text.size(), text);
  return field;
}

// The output of std::to_chars in scientific form ("d.ddde+XX", or "de+XX" without
// digits after the point) taken apart.
struct ScientificText {
  std::string_view mantissa;
  int exponent;
};

ScientificText split_scientific(const char* first, const char* last) {
  const char* letter = std::find(first, last, 'e');
  int magnitude = 0;
  for (const char* p = letter + 2; p < last; ++p) magnitude = magnitude * 10 + (*p - '0');
  return {std::string_view(first, static_cast<std::size_t>(letter - first)), letter[1] == '-' ? -magnitude : magnitude};
}

// "E", the sign of the exponent (always written), and at least `min_digits` digits.
void append_exponent(std::string& text, int exponent, int min_digits) {
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  char digits[12];
  const auto result = std::to_chars(digits, std::end(digits), exponent < 0 ? -exponent : exponent);
  const auto length = static_cast<int>(result.ptr - digits);
  if (length < min_digits) text.append(static_cast<std::size_t>(min_digits - length), '0');
  text.append(digits, result.ptr);
}

}  // namespace

std::string render_integer_field(std::int64_t value, int width) {
  // The magnitude is formed in unsigned arithmetic so that the most negative value has one.
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char text[24];
  char* first = text;
  if (negative) *first++ = '-';
  const auto result = std::to_chars(first, std::end(text), magnitude);
  return right_justified(std::string_view(text, static_cast<std::size_t>(result.ptr - text)), width);
}

std::string render_free_form_number(double value) {
  constexpr int field_width = 24;
  constexpr int fixed_width = 19;  // the fixed form leaves characters 20 to 24 blank
  constexpr int significant_digits = 15;

  // Step 1: the values that have no digits.
  if (std::isnan(value)) return left_after_blank("NaN", field_width);
  if (std::isinf(value)) return left_after_blank(value < 0 ? "-Infinity" : "Infinity", field_width);
  if (value == 0.0) return right_justified("0.000000000000000E+000", field_width);

  const double magnitude = std::fabs(value);
  const std::string sign = std::signbit(value) ? "-" : "";
  char buffer[64];

  // Step 2: the form is chosen by r, |v| rounded to 15 significant digits, not by |v|
  // itself: 0.09999999999999999 rounds to 0.1 and is written fixed, and a value just below
  // 1e15 whose rounding reaches 1e15 is written in exponent form.
  auto result =
      std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::scientific, significant_digits - 1);
  const int r_exponent = split_scientific(buffer, result.ptr).exponent;

  if (r_exponent >= -1 && r_exponent < significant_digits) {
    // Step 3: fixed form. K digits stand in front of the point (none when r < 1), and the
    // decimals fill the 15 digits. Rounding |v| to 15 - K decimals carries exactly where r
    // did, so the text always has K digits in front of the point.
    const int integer_digits = r_exponent >= 0 ? r_exponent + 1 : 0;
    result = std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::fixed,
                           significant_digits - integer_digits);
    std::string text = sign;
    text.append(buffer, result.ptr);
    if (integer_digits == significant_digits) text += '.';  // to_chars writes no point then
    std::string field = right_justified(text, fixed_width);
    field.append(field_width - fixed_width, ' ');
    return field;
  }

  // Step 4: exponent form with 16 significant digits; its exponent is that of the 16-digit
  // rounding, which may be one below r's (999999999999999.875 gives 9.999999999999999E+014).
  result = std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::scientific, significant_digits);
  const ScientificText scientific = split_scientific(buffer, result.ptr);
  std::string text = sign;
  text.append(scientific.mantissa);
  append_exponent(text, scientific.exponent, 3);
  return right_justified(text, field_width);
}

std::string render_e_format(double value, int digits_after_point) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "NAN";
  if (std::isinf(value)) return sign + "INF";
  char buffer[400];  // the 17 digits a double determines, zeros up to the precision, the exponent
  const int digits = std::clamp(digits_after_point, 0, 300);
  const auto result = std::to_chars(buffer, std::end(buffer), std::fabs(value), std::chars_format::scientific, digits);
  const ScientificText scientific = split_scientific(buffer, result.ptr);
  std::string text = sign;
  text.append(scientific.mantissa);
  append_exponent(text, scientific.exponent, 2);
  return text;
}

std::string render_exponent_field(float value, int width, int digits_after_point) {
  if (width <= 0) return {};
  if (std::isnan(value)) return left_after_blank("NaN", width);
  if (std::isinf(value)) return left_after_blank(value < 0 ? "-Infinity" : "Infinity", width);

  // The shortest text is "d." + the digits + "E+ee"; ruling out a text that cannot fit before
  // anything is formed also bounds the buffer below by the width.
  if (digits_after_point < 0 || digits_after_point > width - 6) return std::string(width, '*');
  const auto digits = static_cast<std::size_t>(digits_after_point);

  std::string text;
  if (value == 0.0f) {
    // Zero of either sign: no minus sign, exponent 0.
    text = "0.";
    text.append(digits, '0');
    text += "E+00";
    return right_justified(text, width);
  }

  if (std::signbit(value)) text += '-';
  // d + 1 significant digits of the exact stored value, ties to even; a carry (9.99997 to
  // 1.0000E+01) already shows in the exponent that to_chars reports.
  std::string buffer(digits + 16, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::scientific, digits_after_point);
  const ScientificText scientific = split_scientific(buffer.data(), result.ptr);
  text.append(scientific.mantissa);
  if (digits == 0) text += '.';  // to_chars writes no point without digits after it
  append_exponent(text, scientific.exponent, 2);
  return right_justified(text, width);
}

namespace {

// "E", the exponent's sign and its two digits at `at`.
void write_two_digit_exponent(char* at, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  at[0] = 'E';
  at[1] = exponent < 0 ? '-' : '+';
  at[2] = static_cast<char>('0' + magnitude / 10);
  at[3] = static_cast<char>('0' + magnitude % 10);
}

// render_exponent_field for the data field of a point record, written to `out` without
// allocating: the exact path, for the values whose rounding the fast path cannot decide.
void render_point_field_exactly(char* out, float value, PointRecordShape shape) {
  const auto width = static_cast<std::size_t>(shape.field_width());
  // Digits, the point, "e-45" and a little room: to_chars never needs more than this.
  char buffer[most_significant_digits + 16];
  const auto result = std::to_chars(buffer, std::end(buffer), std::fabs(value), std::chars_format::scientific,
                                    shape.digits_after_point());
  const ScientificText scientific = split_scientific(buffer, result.ptr);
  // Right-justified: the text is the sign, the mantissa and "E+ee", two blanks short of the
  // width for a positive value, one for a negative one.
  const std::size_t text_length = (std::signbit(value) ? 1 : 0) + scientific.mantissa.size() + 4;
  char* at = out;
  for (std::size_t i = text_length; i < width; ++i) *at++ = ' ';
  if (std::signbit(value)) *at++ = '-';
  at = std::copy(scientific.mantissa.begin(), scientific.mantissa.end(), at);
  write_two_digit_exponent(at, scientific.exponent);
}

// The shortest decimal that reads back as `value` (finite, not zero), padded with zeros to the
// digits of `shape`, when it has no more digits than those; false, with nothing written,
// otherwise.
bool render_shortest_form(char* out, float value, PointRecordShape shape) {
  // The digits, the point, "e-45" and a little room.
  char buffer[most_significant_digits + 16];
  const auto result = std::to_chars(buffer, std::end(buffer), std::fabs(value), std::chars_format::scientific);
  const ScientificText scientific = split_scientific(buffer, result.ptr);
  // "d" or "d.ddd": the digits after the point are those behind the point.
  const std::string_view after_point = scientific.mantissa.size() > 2 ? scientific.mantissa.substr(2) : "";
  const auto places = static_cast<std::size_t>(shape.digits_after_point());
  if (after_point.size() > places) return false;
  out[0] = ' ';
  out[1] = std::signbit(value) ? '-' : ' ';
  out[2] = scientific.mantissa.front();
  out[3] = '.';
  char* const digits = std::copy(after_point.begin(), after_point.end(), out + 4);
  std::fill(digits, out + 4 + places, '0');
  write_two_digit_exponent(out + 4 + places, scientific.exponent);
  return true;
}

// The powers 10^k, k = 0 .. 9, as integers: the bounds of a rounded significand.
constexpr std::uint32_t integer_powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                                   100000, 1000000, 10000000, 100000000, 1000000000};

// How close to one half the fraction of the scaled value may come before the fast path leaves
// the rounding to the exact path. The scaled value is below 10^9 and within 2^-51 of it in
// relative terms (see step 4), so its error stays below 5e-7: outside this margin the exact
// value rounds the same way.
constexpr double tie_margin = 1e-6;

}  // namespace

void render_exponent_field_into(char* out, float value, PointRecordShape shape) {
  const int width = shape.field_width();
  const int significant = shape.significant_digits;

  // Step 1: decode the bits; NaN, Infinity and zero have fixed texts. NaN and Infinity stand at
  // the left after one blank.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t magnitude_bits = bits & 0x7fffffffu;
  if (magnitude_bits >= 0x7f800000u) {
    const std::string_view text = magnitude_bits > 0x7f800000u ? "NaN" : negative ? "-Infinity" : "Infinity";
    std::fill(out, out + width, ' ');
    std::copy(text.begin(), text.end(), out + 1);
    return;
  }
  if (magnitude_bits == 0) {
    // "0.", the zeros, "E+00", right-justified: no minus sign for -0.
    std::fill(out, out + width, ' ');
    out[2] = '0';
    out[3] = '.';
    std::fill(out + 4, out + 4 + shape.digits_after_point(), '0');
    std::copy_n("E+00", 4, out + width - 4);
    return;
  }

  // Step 2: a shape that writes the shortest form takes it wherever it fits; the digits of the
  // exact value, rounded, where it does not.
  if (shape.writes_shortest_form() && render_shortest_form(out, value, shape)) return;

  // Step 3: estimate the decimal exponent e from the binary one. Every float is a normal
  // double, so the double's exponent field gives floor(log2 |v|) even for subnormal floats;
  // 78913 / 2^18 is just below log10(2), and the estimate is corrected in step 4.
  const double magnitude = static_cast<double>(std::bit_cast<float>(magnitude_bits));
  const int binary_exponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
  int exponent = (binary_exponent * 78913) >> 18;

  // Step 4: scale to S digits in front of the point, s = |v| * 10^(S - 1 - e). The power and
  // the product are each correctly rounded, so s is within 2^-51 of the exact quotient in
  // relative terms. A wrong exponent at a power of ten is harmless: the rounding in step 5
  // then carries to 10^(S - 1) with the right exponent.
  const double lowest = integer_powers_of_ten[significant - 1];
  const double highest = integer_powers_of_ten[significant];
  double scaled = magnitude * power_of_ten(significant - 1 - exponent);
  if (scaled < lowest) {
    --exponent;
    scaled = magnitude * power_of_ten(significant - 1 - exponent);
  } else if (scaled >= highest) {
    ++exponent;
    scaled = magnitude * power_of_ten(significant - 1 - exponent);
  }

  // Step 5: round to the nearer integer. Only a fraction within the error of one half can round
  // differently from the exact value (this includes every exact tie); those few values go
  // through the exact path.
  auto digits = static_cast<std::uint32_t>(scaled);              // truncation is floor: s is positive
  const double fraction = scaled - static_cast<double>(digits);  // exact: within a factor of 2
  if (std::fabs(fraction - 0.5) < tie_margin) {
    render_point_field_exactly(out, value, shape);
    return;
  }
  if (fraction > 0.5) ++digits;
  if (digits == integer_powers_of_ten[significant]) {  // the rounding carried into a new leading digit
    digits = integer_powers_of_ten[significant - 1];
    ++exponent;
  }

  // Step 6: "  d.dddd…E+ee", one blank fewer in front when negative.
  out[0] = ' ';
  out[1] = negative ? '-' : ' ';
  for (int place = significant + 2; place > 3; --place) {
    out[place] = static_cast<char>('0' + digits % 10u);
    digits /= 10u;
  }
  out[3] = '.';
  out[2] = static_cast<char>('0' + digits);
  write_two_digit_exponent(out + width - 4, exponent);
}

}  // namespace textio
