// Free-form read statements one after another over records, and errors handed on from the source.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "free_form_test_support.h"
#include "textio/input/free_form_reader.h"

namespace textio {
namespace {

using namespace test_support;

// ---- Records: statements one after another ----

TEST(FreeFormRecords, EachStatementStartsWithTheNextRecord) {
  // Thirteen records serve nine statements: three blank ones are skipped and one quotation spans
  // two, so the tenth statement finds the source used up.
  MemoryRecords source({"1 2", "", "  ", "\t", "3,4", "'ab", "cd' 9", "'ef'", "'gh'", ",5", "6", "3*", "8"});
  std::int32_t integer = untouched_integer;
  // Filled with '#', so the blanks expected behind a short value must have been written by the
  // read.
  std::string text(4, untouched_text);

  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, 1);  // the 2 is discarded with the rest of its record
  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, 3);  // after three blank records
  // One record for the first statement, then three blank ones and "3,4" for the second: 1 + 3 + 1
  // = 5.
  EXPECT_EQ(source.records_taken(), 5u);
  ASSERT_TRUE(read_text_item(source, text.data(), text.size()).ok());
  EXPECT_EQ(text, "abcd");  // the value ended in the second record; its 9 is discarded
  ASSERT_TRUE(read_text_item(source, text.data(), text.size()).ok());
  EXPECT_EQ(text, "ef  ");  // a closing delimiter at the record end does not join the next record
  ASSERT_TRUE(read_text_item(source, text.data(), text.size()).ok());
  EXPECT_EQ(text, "gh  ");
  // Put back to 777, since a null value leaves the item alone and the 3 read earlier would hide
  // whether it did.
  integer = untouched_integer;
  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, untouched_integer);  // null: the 5 is discarded
  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, 6);
  // No reset here: the 6 from the statement before serves as the marker, and a repeat count
  // mistaken for a value would show as 3.
  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, 6);  // 3* is null
  // Getting 8 also shows that the null "3*" took only its own record.
  ASSERT_TRUE(read_integer_item(source, integer).ok());
  EXPECT_EQ(integer, 8);
  EXPECT_EQ(read_integer_item(source, integer).failure, eof);
}

// The thirteen statements of the parameter file, in order.
struct Parameters {
  std::int32_t desired_points = 0;
  char plane[2] = {};
  float reals[10] = {};
  char output_name[45] = {};
};

// Issues 1 + 1 + 10 + 1 = 13 statements in the order the records must have. The first failure is
// returned at once, so the fields behind it keep their zeros.
ReadStatus read_parameters(RecordSource& source, Parameters& p) {
  if (ReadStatus s = read_integer_item(source, p.desired_points); !s.ok()) return s;
  if (ReadStatus s = read_text_item(source, p.plane, sizeof p.plane); !s.ok()) return s;
  for (float& real : p.reals) {
    if (ReadStatus s = read_real_item(source, real); !s.ok()) return s;
  }
  return read_text_item(source, p.output_name, sizeof p.output_name);
}

// Fourteen records give thirteen values: the blank one after "1.0" is skipped, not read as zero,
// so the sixth real comes from the "0.0" behind it.
TEST(FreeFormRecords, TypicalParameterFile) {
  MemoryRecords source(
      {"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0", "", "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7", "inj.dat"});
  Parameters p;
  ASSERT_TRUE(read_parameters(source, p).ok());
  EXPECT_EQ(p.desired_points, 100);
  // The array has no room for a terminating zero, so the length is passed explicitly.
  EXPECT_EQ(std::string(p.plane, 2), "xy");
  const float expected[10] = {0.0f, 0.01f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0e-5f, 300.0f, 1.0e-7f};
  // Comparing bit patterns demands the exact single and tells 0.0 from -0.0, which == would not.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bits(p.reals[i]), bits(expected[i])) << "real " << i;
  EXPECT_EQ(std::string(p.output_name, 45), padded("inj.dat", 45));
}

// The last statement skips both blank records looking for a name and meets the end of the file
// there.
TEST(FreeFormRecords, TwelveValuesEndTheFileAtTheThirteenth) {
  MemoryRecords source(
      {"100", "xy", "0.0", "0.01", "0.5", "0.5", "1.0", "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7", "", "   "});
  Parameters p;
  EXPECT_EQ(read_parameters(source, p).failure, eof);
}

// ---- Errors from the source ----

TEST(FreeFormSourceErrors, PropagatedFromEveryPlaceARecordIsTaken) {
  struct Case {
    Records records;
    // What the source answers once `records` are used up; the native code must reach the caller
    // unchanged.
    ReadStatus at_end;
    const char* where;
  };
  const Case cases[] = {
      {{}, {eof, 0}, "end of file at the first record"},
      {{"", " ", "\t"}, {eof, 0}, "end of file while skipping blank records"},
      {{}, {refused, 5}, "a failed request, with its native code"},
      {{"", "  "}, {refused, 5}, "a failed request while skipping"},
      {{}, {too_long, 0}, "a record too long for its buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    {
      // Each item type gets its own source, because a read uses up the records.
      MemoryRecords source(c.records, c.at_end);
      std::int32_t item = untouched_integer;
      const ReadStatus status = read_integer_item(source, item);
      EXPECT_EQ(status.failure, c.at_end.failure);
      EXPECT_EQ(status.native_error, c.at_end.native_error);
    }
    {
      MemoryRecords source(c.records, c.at_end);
      float item = untouched_real;
      const ReadStatus status = read_real_item(source, item);
      EXPECT_EQ(status.failure, c.at_end.failure);
      EXPECT_EQ(status.native_error, c.at_end.native_error);
    }
    {
      MemoryRecords source(c.records, c.at_end);
      char item[10];
      const ReadStatus status = read_text_item(source, item, sizeof item);
      EXPECT_EQ(status.failure, c.at_end.failure);
      EXPECT_EQ(status.native_error, c.at_end.native_error);
    }
  }
}

// A quotation still open at the end of a record makes the text read ask for another, so the
// source's status surfaces in the middle of a value.
TEST(FreeFormSourceErrors, InsideAnOpenQuotation) {
  struct Case {
    Records records;
    ReadStatus at_end;
  };
  const Case cases[] = {
      {{"'my file"}, {eof, 0}},     {{"'my file", "still open"}, {eof, 0}},
      {{"2*'xy"}, {eof, 0}},        {{"'it''"}, {eof, 0}},  // the doubled delimiter does not close
      {{"'my file"}, {refused, 6}}, {{"'my file"}, {too_long, 0}},
  };
  for (const Case& c : cases) {
    // Three cases share the label <'my file>; only the expected status in a failure message tells
    // them apart.
    SCOPED_TRACE(describe(c.records));
    MemoryRecords source(c.records, c.at_end);
    char item[10];
    const ReadStatus status = read_text_item(source, item, sizeof item);
    EXPECT_EQ(status.failure, c.at_end.failure);
    EXPECT_EQ(status.native_error, c.at_end.native_error);
  }
}

}  // namespace
}  // namespace textio
