// The shape of a point record: its fields, their width and digits, and every offset and length
// that follows from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <utility>

#include "textio/format/record_end.h"

namespace textio {

inline constexpr int fewest_significant_digits = 5;
inline constexpr int most_significant_digits = 9;

// From this number of digits on, a field holds the shortest decimal that reads back as its
// single-precision value, padded with zeros (1.00000000E-05, not the 9.99999975E-05 of the
// value's exact digits), where that decimal has no more digits than the field. With fewer digits
// a field holds the exact value rounded: the two differ there only where a value's spacing is
// wider than the last digit's step (subnormal values, and a few values below a power of ten such
// as those from 8.6e9 to 1e10 at 7 digits), and the dialogue's five digits are fixed.
inline constexpr int fewest_digits_of_shortest_form = 8;

// "( ( ", then each field followed by one blank, then ") )". Each field is an exponent field
// with `significant_digits` significant digits: one blank, the place of the sign, the first
// digit, the point, the other digits, then E and a signed two-digit exponent. Every width,
// offset and length of a point record is taken from here.
struct PointRecordShape {
  int significant_digits = fewest_significant_digits;

  static constexpr std::string_view opening = "( ( ";
  static constexpr std::string_view field_separator = " ";
  static constexpr std::string_view closing = ") )";
  static constexpr std::size_t coordinate_fields = 3;  // x, y, z
  static constexpr std::size_t particle_fields = 6;    // u, v, w, diameter, temperature, mass flow
  static constexpr std::size_t fields = coordinate_fields + particle_fields;

  // The blank, the sign, the point and "E+ee" around the digits.
  static constexpr int characters_around_digits = 7;

  constexpr int field_width() const { return significant_digits + characters_around_digits; }
  constexpr bool writes_shortest_form() const { return significant_digits >= fewest_digits_of_shortest_form; }
  constexpr int digits_after_point() const { return significant_digits - 1; }
  constexpr std::size_t field_offset(std::size_t field) const {
    return opening.size() + field * (static_cast<std::size_t>(field_width()) + field_separator.size());
  }
  // The characters of a record, without and with its record end.
  constexpr std::size_t length() const { return field_offset(fields) + closing.size(); }
  constexpr std::size_t length_with_end() const { return length() + record_end.size(); }
};

// The records the dialogue writes: five significant digits, fields 12 wide, 124 characters.
inline constexpr PointRecordShape five_digit_records{};
static_assert(five_digit_records.field_width() == 12 && five_digit_records.digits_after_point() == 4);
static_assert(five_digit_records.length() == 124);

constexpr bool valid_significant_digits(int digits) {
  return digits >= fewest_significant_digits && digits <= most_significant_digits;
}

namespace detail {
template <int... Offsets>
constexpr auto from_fewest(std::integer_sequence<int, Offsets...>) {
  return std::integer_sequence<int, (fewest_significant_digits + Offsets)...>{};
}
}  // namespace detail

// Every number of significant digits a run may write, fewest first: the one list from which
// each list of shapes, each dispatch and each compiled renderer is made.
using EverySignificantDigits = decltype(detail::from_fewest(
    std::make_integer_sequence<int, most_significant_digits - fewest_significant_digits + 1>{}));

// The shape of every number of digits, fewest first.
inline constexpr auto every_point_record_shape = []<int... Digits>(std::integer_sequence<int, Digits...>) {
  return std::array<PointRecordShape, sizeof...(Digits)>{PointRecordShape{Digits}...};
}
(EverySignificantDigits{});

// Calls `visit.template operator()<S>()` with S = `significant_digits` as a constant, so that the
// per-record code is compiled for each shape with all its sizes known. Callers check the digits
// with valid_significant_digits first; any other value is a fault of the program itself.
template <typename Visit>
decltype(auto) with_significant_digits(int significant_digits, Visit&& visit) {
  if (!valid_significant_digits(significant_digits)) std::abort();
  using Visitor = std::remove_reference_t<Visit>;
  using Result = decltype(visit.template operator()<fewest_significant_digits>());
  // One call per number of digits, found by its place in the list.
  return []<int... Digits>(std::integer_sequence<int, Digits...>) {
    return std::array<Result (*)(Visitor&), sizeof...(Digits)>{
        [](Visitor& v) -> Result { return v.template operator()<Digits>(); }...};
  }
  (EverySignificantDigits{})[static_cast<std::size_t>(significant_digits - fewest_significant_digits)](visit);
}

}  // namespace textio
