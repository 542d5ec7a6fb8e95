// The shape of a point record: its fields, their width and digits, and every offset and length
// that follows from them.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "textio/format/record_end.h"

namespace textio {

inline constexpr int fewest_significant_digits = 5;
inline constexpr int most_significant_digits = 9;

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

static_assert(most_significant_digits - fewest_significant_digits == 4, "with_significant_digits lists each");

constexpr bool valid_significant_digits(int digits) {
  return digits >= fewest_significant_digits && digits <= most_significant_digits;
}

// Calls `visit.template operator()<S>()` with S = `significant_digits` as a constant, so that the
// per-record code is compiled for each shape with all its sizes known. Callers check the digits
// with valid_significant_digits first; any other value is a fault of the program itself.
template <typename Visit>
decltype(auto) with_significant_digits(int significant_digits, Visit&& visit) {
  switch (significant_digits) {
    case 5: return visit.template operator()<5>();
    case 6: return visit.template operator()<6>();
    case 7: return visit.template operator()<7>();
    case 8: return visit.template operator()<8>();
    case 9: return visit.template operator()<9>();
    default: std::abort();
  }
}

}  // namespace textio
