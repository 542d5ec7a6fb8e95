// A record reads the same whatever line came before it: the parser's memory of the last line
// saves work, never changes a value or a message.
#include "injplot/reading/record_parser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "injplot/reading/field_layout.h"

namespace injplot {
namespace {

struct Reading {
  RecordParser::Outcome outcome;
  std::vector<double> values;
  std::string error;
};

Reading read(RecordParser& parser, const std::string& line) {
  Reading reading{RecordParser::Outcome::blank, {}, {}};
  reading.outcome = parser.parse(line, false, reading.error);
  if (reading.outcome == RecordParser::Outcome::record) reading.values = parser.values();
  return reading;
}

TEST(RecordParser, ALineReadsTheSameAfterAnyOther) {
  const FieldLayout layout = standard_layout(3);
  const std::string last = "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) )";
  // Each the length of `last`, most of them alike but for a few bytes.
  const std::string lines[] = {
      "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) )",   // the same
      "( (   4.9912E-01   4.9557E-01   0.0000E+00 ) )",   // one number changed
      "( (  -4.9912E-01   5.0000E+00   1.0000E-05 ) )",   // every number changed
      "( (   4.9823E-01 4   9557E-01   0.0000E+00 ) )",   // a blank moved: four fields
      "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) ) ",  // a blank more: another length
      "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) x",   // text after the record
      "( (   4.9823E-01   4.95x7E-01   0.0000E+00 ) )",   // no number
      "( (   4.9912E-01   4.95x7E-01   0.0000E+00 ) )",   // a number changed, then none
      "( (   4.9823E-01   4.9557E-01   0.0000E+00 ( )",   // a group opened
      "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) (",
      "( (   4.9823E-01   4.9557E-01   0.0000E\t00 ) )",       // a tab splits the number
      "( (   4.9823E-01   4.9557E-01   0.0000E+\x01\x30 ) )",  // binary data
      "( (   4.9823E-01   4.9557E-01   1.0000-300 ) )",        // an exponent without its letter: the full reading
      "( (   4.9823E-01   4.9557E-01        NaN   ) )",       "( (   4.9823E-01   4.9557E-01   0.0000E+00 ) )    ",
      "((    4.9823E-01   4.9557E-01   0.0000E+00 ) )",  // parentheses moved
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    RecordParser fresh(layout);
    const Reading alone = read(fresh, line);
    RecordParser seasoned(layout);
    read(seasoned, last);
    const Reading after = read(seasoned, line);
    EXPECT_EQ(after.outcome, alone.outcome);
    EXPECT_EQ(after.error, alone.error);
    ASSERT_EQ(after.values.size(), alone.values.size());
    for (std::size_t i = 0; i < alone.values.size(); ++i) {
      if (std::isnan(alone.values[i])) {
        EXPECT_TRUE(std::isnan(after.values[i]));
      } else {
        EXPECT_EQ(after.values[i], alone.values[i]) << i;
      }
    }
    // And the line after it still reads as itself.
    const Reading next = read(seasoned, last);
    ASSERT_EQ(next.outcome, RecordParser::Outcome::record);
    EXPECT_EQ(next.values, (std::vector<double>{0.49823, 0.49557, 0.0}));
  }
}

}  // namespace
}  // namespace injplot
