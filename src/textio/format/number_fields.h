// The fixed-width renderings of numbers that the console and the injection files show.
#pragma once

#include <cstdint>
#include <string>

#include "textio/format/point_record_shape.h"

namespace textio {

// Integer field of width `width`: digits right-justified, "-" for negatives, no "+";
// `width` asterisks when the text does not fit. A width of 0 or less gives an empty field.
std::string render_integer_field(std::int64_t value, int width);

// The 24-character free-form rendering of a double-precision value: NaN and Infinity
// left-aligned after one blank, zero as 0.000000000000000E+000, fixed form with 15
// significant digits right-justified in 19 characters plus 5 blanks when
// 0.1 <= |v| (rounded to 15 digits) < 1e15, otherwise 16-digit exponent form in 24.
std::string render_free_form_number(double value);

// `value` as the C library's "%.*E" writes it with `digits_after_point` digits after the point:
// "9.7000E-06", "-0.0000E+00", "1.0000E+100"; "INF", "-INF", "NAN". The digits are those of
// the exact value, rounded half to even.
std::string render_e_format(double value, int digits_after_point);

// Exponent field Ew.d for a single-precision value, exactly `width` characters, e.g.
// "  1.0000E+00" for (1.0f, 12, 4). Digits are those of the exact binary value rounded half
// to even. NaN and Infinity stand at the left after one blank. A text wider than the field,
// or a negative `digits_after_point`, gives `width` asterisks; a width of 0 or less gives an
// empty field.
std::string render_exponent_field(float value, int width, int digits_after_point);

// Writes the data field of a point record of `shape` to out[0 .. shape.field_width() - 1],
// without allocating: render_exponent_field(value, shape.field_width(),
// shape.digits_after_point()), byte for byte, except that a shape that writes the shortest form
// writes the shortest decimal that reads back as `value`, padded with zeros to its digits,
// wherever that decimal has no more digits than the shape. This is the hot path: a run writes up
// to hundreds of millions of these fields.
void render_exponent_field_into(char* out, float value, PointRecordShape shape);

}  // namespace textio
