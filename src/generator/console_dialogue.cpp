// The records the run writes to console output.
#include "generator/console_dialogue.h"

#include "textio/format/number_fields.h"

namespace generator {

// Builds console records as strings and leaves writing them to the caller; field widths are chosen
// here, while textio lays out the digits.
std::string free_form_text_record(std::string_view text) {
  std::string record(" ");
  record += text;
  return record;
}

std::string row_report(std::int32_t row_count) {
  return "number of points in a column or row =" + textio::render_integer_field(row_count, 5);
}

std::string spacing_line(double spacing) { return textio::render_free_form_number(spacing); }

// Unlike row_report's, this label ends in a blank, ahead of the field's own padding.
std::string count_report(std::int64_t count) {
  return "Actual number of injection points = " + textio::render_integer_field(count, 6);
}

}  // namespace generator
