// Walks a RecordFormat over a list of values to form the characters of one record.
#include "textio/format/record_format.h"

#include <cstddef>

#include "textio/format/number_fields.h"

namespace textio {
namespace {

// Walks `items` once, appending to `record` and taking values from `next`. Returns false
// when the walk met a data field with no value left: the record ends there.
bool walk(const std::vector<FormatItem>& items, std::string& record, std::span<const float> values, std::size_t& next) {
  for (const FormatItem& format_item : items) {
    if (const auto* text = std::get_if<Text>(&format_item.item)) {
      record += text->characters;
    } else if (const auto* field = std::get_if<ExponentField>(&format_item.item)) {
      if (next == values.size()) return false;
      const float value = values[next++];
      if (const PointRecordShape shape{field->digits_after_point + 1};
          valid_significant_digits(shape.significant_digits) && shape.field_width() == field->width) {
        // Every data field of the injection files takes this branch, the hot path.
        const std::size_t at = record.size();
        record.resize(at + static_cast<std::size_t>(field->width));
        render_exponent_field_into(record.data() + at, value, shape);
      } else {
        record += render_exponent_field(value, field->width, field->digits_after_point);
      }
    } else {
      const auto& group = std::get<Group>(format_item.item);
      for (int pass = 0; pass < group.repeat_count; ++pass) {
        if (!walk(group.items, record, values, next)) return false;
      }
    }
  }
  return true;
}

}  // namespace

void append_formatted_record(std::string& record, const RecordFormat& format, std::span<const float> values) {
  std::size_t next = 0;
  walk(format.items, record, values, next);
}

std::string format_record(const RecordFormat& format, std::span<const float> values) {
  std::string record;
  append_formatted_record(record, format, values);
  return record;
}

const RecordFormat& header_format() {
  static const RecordFormat format{{Text{"( x y z u v w diameter temperature mass-flow )"}}};
  return format;
}

RecordFormat point_record_format(PointRecordShape shape) {
  return RecordFormat{{
      Text{std::string(PointRecordShape::opening)},
      Group{static_cast<int>(PointRecordShape::fields),
            {ExponentField{shape.field_width(), shape.digits_after_point()},
             Text{std::string(PointRecordShape::field_separator)}}},
      Text{std::string(PointRecordShape::closing)},
  }};
}

const RecordFormat& point_record_format() {
  static const RecordFormat format = point_record_format(five_digit_records);
  return format;
}

}  // namespace textio
