// Tests of the record formats of the injection files and of the walk that fills them.
#include "textio/format/record_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using textio::ExponentField;
using textio::format_record;
using textio::Group;
using textio::RecordFormat;
using textio::Text;

TEST(RecordFormat, HeaderRecordIsItsTextAlone) {
  const std::string record = format_record(textio::header_format(), {});
  EXPECT_EQ(record, "( x y z u v w diameter temperature mass-flow )");
  EXPECT_EQ(record.size(), 46u);
}

struct PointRecordRow {
  std::vector<float> values;
  const char* expected;
};

TEST(RecordFormat, PointRecords) {
  const float infinity = std::numeric_limits<float>::infinity();
  const PointRecordRow rows[] = {
      {{9.778443f, 19.778442f, 5.0f, 1.0f, 0.0f, 0.0f, 0.0001f, 300.0f, 0.000001f},
       "( (   9.7784E+00   1.9778E+01   5.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00"
       "   1.0000E-04   3.0000E+02   1.0000E-06 ) )"},
      // A negative value leaves two blanks in front of it, a positive one three; the
      // columns stay where they are.
      {{-0.22155674f, -0.22155674f, 5.0f, 1.0f, 0.0f, 0.0f, 0.0001f, 300.0f, 0.000001f},
       "( (  -2.2156E-01  -2.2156E-01   5.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00"
       "   1.0000E-04   3.0000E+02   1.0000E-06 ) )"},
      // NaN and the infinities stand at the left of their fields and keep the length.
      {{std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, -0.0f, 3.4028235e38f, -1.0e-45f, 99999.5f,
        -9.99997f, 1.03125f},
       "( (  NaN          Infinity     -Infinity     0.0000E+00   3.4028E+38  -1.4013E-45"
       "   1.0000E+05  -1.0000E+01   1.0312E+00 ) )"},
  };
  for (const PointRecordRow& row : rows) {
    const std::string record = format_record(textio::point_record_format(), row.values);
    EXPECT_EQ(record, row.expected);
    EXPECT_EQ(record.size(), 124u);
  }
}

struct WalkRow {
  std::vector<float> values;
  const char* expected;
};

TEST(RecordFormat, PointRecordWalkEndsAtTheFirstFieldWithoutAValue) {
  const WalkRow rows[] = {
      {{}, "( ( "},
      {{1.0f}, "( (   1.0000E+00 "},
      {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f},
       "( (   1.0000E+00   2.0000E+00   3.0000E+00   4.0000E+00   5.0000E+00   6.0000E+00"
       "   7.0000E+00   8.0000E+00 "},
      // Values beyond the nine the walk takes are not written.
      {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f},
       "( (   1.0000E+00   2.0000E+00   3.0000E+00   4.0000E+00   5.0000E+00   6.0000E+00"
       "   7.0000E+00   8.0000E+00   9.0000E+00 ) )"},
  };
  for (const WalkRow& row : rows) {
    EXPECT_EQ(format_record(textio::point_record_format(), row.values), row.expected) << row.values.size() << " values";
  }
}

TEST(RecordFormat, NestedGroupsAreWalkedInOrder) {
  // "[", twice ("<", twice (field 9.2, ","), ">"), "]": inner groups run to completion
  // before the outer one repeats, and texts after the last field still belong to the record.
  const RecordFormat format{{
      Text{"["},
      Group{2, {Text{"<"}, Group{2, {ExponentField{9, 2}, Text{","}}}, Text{">"}}},
      Text{"]"},
  }};
  const WalkRow rows[] = {
      {{1.0f, 2.0f, 3.0f, 4.0f}, "[< 1.00E+00, 2.00E+00,>< 3.00E+00, 4.00E+00,>]"},
      {{1.0f, 2.0f, 3.0f}, "[< 1.00E+00, 2.00E+00,>< 3.00E+00,"},
      {{1.0f, 2.0f}, "[< 1.00E+00, 2.00E+00,><"},
      {{}, "[<"},
      // A negative value fills a field 9.2 exactly.
      {{-1.0f, 1.0e10f, 0.5f, -0.125f}, "[<-1.00E+00, 1.00E+10,>< 5.00E-01,-1.25E-01,>]"},
  };
  for (const WalkRow& row : rows) {
    EXPECT_EQ(format_record(format, row.values), row.expected) << row.values.size() << " values";
  }
}

TEST(RecordFormat, GroupsWithoutRepeatsAndFieldsOfOtherWidths) {
  const float values[] = {1.0f, 2.0f};
  // A group walked zero times takes no value, so the first value goes to the field after it.
  const RecordFormat skipped{{Group{0, {ExponentField{12, 4}}}, ExponentField{12, 4}, Text{"|"}}};
  EXPECT_EQ(format_record(skipped, values), "  1.0000E+00|");
  // A field too narrow for its value is filled with asterisks and the walk goes on.
  const RecordFormat narrow{{ExponentField{9, 4}, ExponentField{13, 5}}};
  EXPECT_EQ(format_record(narrow, values), "*********  2.00000E+00");
}

// The format of each shape walks to the record the shape describes: its fields where the shape
// puts them, its length the shape's.
TEST(RecordFormat, PointRecordsOfEveryShape) {
  const std::vector<float> values{-1.5f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1e-5f, 300.0f, 1e-7f};
  for (int digits = textio::fewest_significant_digits; digits <= textio::most_significant_digits; ++digits) {
    SCOPED_TRACE(digits);
    const textio::PointRecordShape shape{digits};
    const std::string record = format_record(textio::point_record_format(shape), values);
    ASSERT_EQ(record.size(), shape.length());
    EXPECT_EQ(record.substr(0, 4), "( ( ");
    EXPECT_EQ(record.substr(record.size() - 3), ") )");
    const auto width = static_cast<std::size_t>(shape.field_width());
    for (std::size_t field = 0; field < textio::PointRecordShape::fields; ++field) {
      const std::string text = record.substr(shape.field_offset(field), width + 1);
      EXPECT_EQ(text.back(), ' ') << "field " << field;
      // One blank or two in front, then d.ddd…E±ee with S digits.
      const std::string number = text.substr(text.find_first_not_of(' '), std::string::npos);
      EXPECT_EQ(number.find('E'), static_cast<std::size_t>(digits + (values[field] < 0 ? 2 : 1))) << number;
    }
  }
  EXPECT_EQ(format_record(textio::point_record_format(), values),
            format_record(textio::point_record_format(textio::five_digit_records), values));
}

TEST(RecordFormat, AppendKeepsWhatTheBufferHolds) {
  const float values[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
  std::string buffer = "earlier\r\n";
  textio::append_formatted_record(buffer, textio::point_record_format(), values);
  EXPECT_EQ(buffer, "earlier\r\n" + format_record(textio::point_record_format(), values));
}

}  // namespace
