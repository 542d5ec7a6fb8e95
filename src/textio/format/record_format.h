// The layout of a formatted output record and the walk that turns values into its characters.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "textio/format/point_record_shape.h"

namespace textio {

struct FormatItem;

// Characters written unchanged.
struct Text {
  std::string characters;
};

// The data field: one single-precision value in exactly `width` characters, with
// `digits_after_point` digits after the point (render_exponent_field). A field of the width and
// digits of a point record's shape is that shape's field (render_exponent_field_into), so that
// from 8 digits on it holds the shortest form.
struct ExponentField {
  int width;
  int digits_after_point;
};

// `items`, `repeat_count` times in a row; a count of 0 or less contributes nothing.
struct Group {
  int repeat_count;
  std::vector<FormatItem> items;
};

struct FormatItem {
  std::variant<Text, ExponentField, Group> item;

  FormatItem(Text text) : item(std::move(text)) {}
  FormatItem(ExponentField field) : item(field) {}
  FormatItem(Group group) : item(std::move(group)) {}
};

// An ordered list of items, walked from the first to the last.
struct RecordFormat {
  std::vector<FormatItem> items;
};

// The characters of one record, without the record end. The walk goes through the items in
// order, each group `repeat_count` times; each data field takes the next value. It ends at
// the end of the format, or at a data field when no value is left, so texts after the last
// data field are part of the record. Values beyond those the walk takes are not written.
std::string format_record(const RecordFormat& format, std::span<const float> values);

// The same characters appended to `record`, so that a writer can reuse one buffer for
// every record.
void append_formatted_record(std::string& record, const RecordFormat& format, std::span<const float> values);

// The header record of the injection file and the origin file (46 characters, no values).
const RecordFormat& header_format();

// A point record of `shape`: "( ( ", nine times an exponent field and one blank, then ") )";
// nine values, shape.length() characters.
RecordFormat point_record_format(PointRecordShape shape);

// The point record of the dialogue's files, five significant digits: nine times an exponent
// field 12.4 and one blank; 124 characters.
const RecordFormat& point_record_format();

}  // namespace textio
