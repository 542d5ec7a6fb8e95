// The numbers of the OpenFOAM tables and the CSV files as text: E notation with a chosen number
// of significant digits, or the shortest text that reads back as the same value.
#pragma once

#include <cstddef>

namespace writers {

// Room enough for any text written here.
inline constexpr std::size_t longest_number_text = 32;

// `value` in E notation, written to out[0 ..] without a leading blank or "+" on the mantissa,
// with a signed exponent of at least two digits: "4.9823E-01", "-1.0000E+00", "0.0000E+00" for
// 5 digits (5 to 9; from 8 on, as the point records, the shortest decimal that reads back,
// padded with zeros); for digits 0 the fewest digits that read back as the same value: "5E-01",
// "4.9823E-01". Every text is one that OpenFOAM reads. Returns the length. A value that is not
// finite gives "nan", "inf" or "-inf": the writers refuse such values before they write.
std::size_t write_e_notation(char* out, float value, int digits);
std::size_t write_e_notation(char* out, double value, int digits);

// A CSV number: for digits 0 the shortest text that reads back (std::to_chars: "0.5", "1e-05",
// "300"), otherwise write_e_notation with that many digits.
std::size_t write_csv_number(char* out, float value, int digits);

}  // namespace writers
