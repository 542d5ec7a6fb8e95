// The records the run writes to console output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

// A free-form text record: one blank, then the text unchanged.
std::string free_form_text_record(std::string_view text);

// "number of points in a column or row =" and the row count in five columns.
std::string row_report(std::int32_t row_count);

// The grid spacing as the 24-character free-form number field.
std::string spacing_line(double spacing);

// "Actual number of injection points = " and the point count in six columns.
std::string count_report(std::int64_t count);

}  // namespace generator
