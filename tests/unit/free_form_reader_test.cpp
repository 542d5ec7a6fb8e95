// The free-form read statements, as tables of records and the value or error number they give.
#include "textio/input/free_form_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "free_form_test_support.h"

namespace textio {
namespace {

using namespace test_support;

// ---- Integer item ----

struct IntegerCase {
  Records records;
  ReadFailure error;  // ok: success
  std::int32_t value;
};

void check_integer_cases(const std::vector<IntegerCase>& cases) {
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(describe(c.records));
    MemoryRecords source(c.records);
    std::int32_t item = untouched_integer;
    const ReadStatus status = read_integer_item(source, item);
    EXPECT_EQ(status.failure, c.error);
    if (c.error == ok) {
      EXPECT_EQ(item, c.value);
    }
  }
}

TEST(FreeFormInteger, IntegerForm) {
  check_integer_cases({
      {{"100"}, ok, 100},
      {{"+100"}, ok, 100},
      {{"0100"}, ok, 100},
      {{"-0"}, ok, 0},
      {{"2147483647"}, ok, 2147483647},
      {{"-2147483648"}, ok, -2147483647 - 1},
      {{"000000000000000000000042"}, ok, 42},  // leading zeros do not count towards the range
      {{"1,5"}, ok, 1},
      {{"7/"}, ok, 7},
      {{"7)"}, ok, 7},
      {{"\t  42  "}, ok, 42},
      {{"-17   ! points"}, ok, -17},
      {{"2147483648"}, conversion, 0},
      {{"-2147483649"}, conversion, 0},
      {{"99999999999999999999999"}, conversion, 0},
      {{"5-1"}, conversion, 0},  // an inner sign: a real item would read 0.5
      {{"1-2"}, conversion, 0},
      {{"1+2"}, conversion, 0},
  });
}

TEST(FreeFormInteger, RealFormIsTruncatedToTheLow32Bits) {
  check_integer_cases({
      {{"1.0e2"}, ok, 100},
      {{"99.9"}, ok, 99},
      {{"-2.5"}, ok, -2},
      {{"-0.9"}, ok, 0},
      {{".5e1"}, ok, 5},
      {{"1.0+2"}, ok, 100},  // a sign without a letter opens the exponent
      {{"1.0-5"}, ok, 0},
      {{"1.5e"}, ok, 1},  // a letter alone is no exponent
      {{"2.5D1"}, ok, 25},
      {{"2.5q1"}, ok, 25},
      {{"3e9"}, ok, -1294967296},  // no range check on this path
      {{"-3e9"}, ok, 1294967296},
      {{"4294967297.5"}, ok, 1},
      {{"2147483648.0"}, ok, -2147483647 - 1},
      {{"9223372036854774784.0"}, ok, -1024},  // the largest double below 2^63
      {{"9223372036854775808.0"}, ok, 0},      // magnitude 2^63 or more gives 0
      {{"-9223372036854775808.0"}, ok, 0},
      {{"1e20"}, ok, 0},
      {{"1e308"}, ok, 0},
      {{"1e-400"}, ok, 0},  // too small for double precision: zero
      {{"1e-99999999999999999999"}, ok, 0},
      {{"0e99999999999999999999"}, ok, 0},
      {{"1" + std::string(1000, '0') + ".0e-1000"}, ok, 1},
      {{"0." + std::string(500, '0') + "123e503"}, ok, 123},
      {{"1e309"}, conversion, 0},  // too large for double precision
      {{"1e99999999999999999999"}, conversion, 0},
      {{"1e5.5"}, conversion, 0},
      {{"1.0-2-3"}, conversion, 0},
  });
}

TEST(FreeFormInteger, LogicalNullAndQuotedValues) {
  check_integer_cases({
      {{"T"}, ok, -1},
      {{"t"}, ok, -1},
      {{"F"}, ok, 0},
      {{".TRUE."}, ok, -1},
      {{".false."}, ok, 0},
      {{"Temp"}, ok, -1},  // only the first letter counts
      {{"fish"}, ok, 0},
      {{"true,5"}, ok, -1},
      {{","}, ok, untouched_integer},
      {{" , 5"}, ok, untouched_integer},
      {{"/"}, ok, untouched_integer},
      {{"/5"}, ok, untouched_integer},
      {{"'5'"}, conversion, 0},
      {{"\"5\""}, conversion, 0},
  });
}

// ---- Real item ----

struct RealCase {
  Records records;
  ReadFailure error;
  std::uint32_t bits;
};

void check_real_cases(const std::vector<RealCase>& cases) {
  for (const RealCase& c : cases) {
    SCOPED_TRACE(describe(c.records));
    MemoryRecords source(c.records);
    float item = untouched_real;
    const ReadStatus status = read_real_item(source, item);
    EXPECT_EQ(status.failure, c.error);
    if (c.error == ok) {
      EXPECT_EQ(bits(item), c.bits) << "value " << item;
    }
  }
}

TEST(FreeFormReal, WrittenForms) {
  check_real_cases({
      {{"0.5"}, ok, bits(0.5f)},        {{".5"}, ok, bits(0.5f)},
      {{"5.e-1"}, ok, bits(0.5f)},      {{"5E-1"}, ok, bits(0.5f)},
      {{"5d-1"}, ok, bits(0.5f)},       {{"5D-1"}, ok, bits(0.5f)},
      {{"5q-1"}, ok, bits(0.5f)},       {{"5Q-1"}, ok, bits(0.5f)},
      {{"5-1"}, ok, bits(0.5f)},  // integer form, sign-only exponent
      {{"5"}, ok, bits(5.0f)},          {{"1e"}, ok, bits(1.0f)},
      {{"1+5"}, ok, bits(1e5f)},        {{"1.0+5"}, ok, bits(1e5f)},
      {{"+2.5E+1"}, ok, bits(25.0f)},   {{"-1.5"}, ok, bits(-1.5f)},
      {{"0,5"}, ok, bits(0.0f)},        {{"-0"}, ok, 0x80000000},
      {{"-0.0e5"}, ok, 0x80000000},     {{"0.1"}, ok, 0x3dcccccd},  // 0.100000001490116...
      {{"F"}, ok, bits(0.0f)},          {{"Temp"}, ok, bits(-1.0f)},
      {{".t"}, ok, bits(-1.0f)},        {{","}, ok, untouched_real_bits},
      {{"/"}, ok, untouched_real_bits}, {{"'0.5'"}, conversion, 0},
  });
}

TEST(FreeFormReal, LimitsAndSubnormals) {
  check_real_cases({
      {{"3.4028235e38"}, ok, 0x7f7fffff},
      {{"-3.4028235e38"}, ok, 0xff7fffff},
      {{"3.4028236e38"}, conversion, 0},
      {{"4e38"}, conversion, 0},
      {{"1e39"}, conversion, 0},
      {{"-1e39"}, conversion, 0},
      {{"1e38"}, ok, 0x7e967699},
      {{"1.17549435e-38"}, ok, 0x00800000},  // smallest normal
      {{"1.17549421e-38"}, ok, 0x007fffff},  // largest subnormal
      {{"1e-39"}, ok, 0x000ae398},           // 713623.85 units of 2^-149
      {{"2.2e-45"}, ok, 0x00000002},
      {{"1e-45"}, ok, 0x00000001},
      {{"-1e-45"}, ok, 0x80000001},
      {{"7.01e-46"}, ok, 0x00000001},  // just above half a unit
      {{"7.0e-46"}, ok, 0x00000000},   // just below it
      {{"1e-46"}, ok, 0x00000000},
      {{"-1e-46"}, ok, 0x80000000},
      {{"1e-50"}, ok, 0x00000000},
  });
}

TEST(FreeFormReal, DigitsAndExponents) {
  check_real_cases({
      // Exponents of seven or more digits after their leading zeros.
      {{"1e1000000"}, conversion, 0},
      {{"1e-1000000"}, ok, 0x00000000},
      {{"-1e-1000000"}, ok, 0x80000000},
      {{"0e1000000"}, ok, 0x00000000},  // no non-zero digit: zero before the exponent counts
      {{"1e0000038"}, ok, 0x7e967699},
      {{"1e0000039"}, conversion, 0},
      {{"1e999999"}, conversion, 0},
      {{"1e-999999"}, ok, 0x00000000},
      // Digits beyond the 27th are ignored but keep their place value.
      {{"1" + std::string(38, '0')}, ok, 0x7e967699},  // 39 digits: 10^38
      {{"1" + std::string(39, '0')}, conversion, 0},   // 40 digits: 10^39
      {{"1" + std::string(2000, '0') + ".5e-2000"}, ok, bits(1.0f)},
      {{"0." + std::string(44, '0') + "1"}, ok, 0x00000001},  // 10^-45 written out
      // 10^-39 again, with 25 digits: the power 10^-63 comes from the products below the table.
      {{"1000000000000000000000000e-63"}, ok, 0x000ae398},
      // Ties to even in the normal range: 2^24 + 1 and 2^24 + 3 lie halfway.
      {{"16777217"}, ok, 0x4b800000},
      {{"16777219"}, ok, 0x4b800002},
      // Z is rounded to double first. M = (2^24 + 1) x 2^33 = 144115196665790464 lies halfway between
      // two singles; M + 1 becomes M and then goes to even, below the nearest single 0x5c000001;
      // likewise one below the next midpoint (2^24 + 3) x 2^33.
      {{"144115196665790465"}, ok, 0x5c000000},
      {{"144115213845659647"}, ok, 0x5c000002},
      // Z = M + 16 lies halfway between two doubles and goes to even (M); one more and Z is M + 32,
      // above the single-precision midpoint: the 18th digit counts.
      {{"144115196665790480"}, ok, 0x5c000000},
      {{"144115196665790481"}, ok, 0x5c000001},
      // An exponent of seven digits decides alone, although both texts mean 1.
      {{"0." + std::string(999999, '0') + "1e1000000"}, conversion, 0},
      {{"1" + std::string(1000000, '0') + "e-1000000"}, ok, 0x00000000},
  });
}

// ---- Both numeric items: syntax and conversion errors ----

struct NumericErrorCase {
  std::string record;
  ReadFailure integer_error;
  ReadFailure real_error;
};

TEST(FreeFormNumericErrors, SyntaxAndConversion) {
  const NumericErrorCase cases[] = {
      // Characters and arrangement (59).
      {"1.2.3", syntax, syntax},
      {"0.5;", syntax, syntax},
      {"NaN", syntax, syntax},
      {"Infinity", syntax, syntax},
      {"12a", syntax, syntax},
      {"N=100", syntax, syntax},
      {"100! points", syntax, syntax},
      {"\xEF\xBB\xBF"
       "100",
       syntax, syntax},  // a byte-order mark is no part of a number
      {std::string("1\0", 2), syntax, syntax},
      {".e5", syntax, syntax},
      {"5-e3", syntax, syntax},
      {"e5", syntax, syntax},
      {"+-5", syntax, syntax},
      {"1e+-5", syntax, syntax},
      {"+", syntax, syntax},
      {"-", syntax, syntax},
      {".", syntax, syntax},
      {"5-", syntax, syntax},
      {"1e+", syntax, syntax},
      {"1e-", syntax, syntax},
      {"1e5e5", syntax, syntax},
      {"1d2q3", syntax, syntax},
      {"*5", syntax, syntax},  // an asterisk with no count before it
      {")", syntax, syntax},
      {"(1.0,2.0)", syntax, syntax},  // a complex pair has no meaning for these items
      // Real-form syntax and quoted values (64).
      {"1e5.5", conversion, conversion},
      {"1e.5", conversion, conversion},
      {"1-2-3", conversion, conversion},
      {"1e5-3", conversion, conversion},
      {"1-2e5", conversion, conversion},
      {".-5", conversion, conversion},  // a mantissa without a digit
      {"'5'", conversion, conversion},
      {"\"5\"", conversion, conversion},
  };
  for (const NumericErrorCase& c : cases) {
    SCOPED_TRACE("<" + c.record + ">");
    MemoryRecords integer_source({c.record});
    std::int32_t integer_item = untouched_integer;
    EXPECT_EQ(read_integer_item(integer_source, integer_item).failure, c.integer_error);
    MemoryRecords real_source({c.record});
    float real_item = untouched_real;
    EXPECT_EQ(read_real_item(real_source, real_item).failure, c.real_error);
  }
}

// ---- Text item ----

struct TextCase {
  Records records;
  std::size_t length;
  ReadFailure error;
  std::string expected;  // exactly `length` bytes
};

void check_text_cases(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(describe(c.records));
    MemoryRecords source(c.records);
    std::string item(c.length, untouched_text);
    const ReadStatus status = read_text_item(source, item.data(), item.size());
    EXPECT_EQ(status.failure, c.error);
    if (c.error == ok) {
      EXPECT_EQ(item, c.expected);
    }
  }
}

TEST(FreeFormText, ParameterFileName) {
  check_text_cases({
      {{"params.txt"}, 10, ok, "params.txt"},
      {{"parameters.txt"}, 10, ok, "parameters"},
      {{"my file.txt"}, 10, ok, "my" + blanks(8)},
      {{"'my file.txt'"}, 10, ok, "my file.tx"},
      {{"data/p.txt"}, 10, ok, "data" + blanks(6)},
      {{"C:\\runs\\p.txt"}, 10, ok, "C:\\runs\\p."},
      {{"", "   ", "p.txt"}, 10, ok, padded("p.txt", 10)},
      {{","}, 10, ok, std::string(10, untouched_text)},
      {{"/"}, 10, ok, std::string(10, untouched_text)},
  });
}

TEST(FreeFormText, PlaneCode) {
  check_text_cases({
      {{"xy"}, 2, ok, "xy"},
      {{"XY"}, 2, ok, "XY"},
      {{"x-y"}, 2, ok, "x-"},
      {{"x y"}, 2, ok, "x "},
      {{"'xy'"}, 2, ok, "xy"},
      {{"xy plane"}, 2, ok, "xy"},
      {{"xy!"}, 2, ok, "xy"},
  });
}

TEST(FreeFormText, UndelimitedValues) {
  check_text_cases({
      {{"inj.dat"}, 45, ok, padded("inj.dat", 45)},
      {{"it's"}, 6, ok, "it's  "},  // quotes after the first character belong to the value
      {{"T"}, 2, ok, "T "},
      {{"(a,b)"}, 4, ok, "(a  "},
      {{")x"}, 2, ok, ")x"},
      {{".5;!"}, 4, ok, ".5;!"},
      {{"*ab"}, 3, ok, "*ab"},        // no count before the asterisk: ordinary text
      {{"-2*'a'"}, 6, ok, "-2*'a'"},  // a text item's count has no sign
      {{"2a*'b'"}, 6, ok, "2a*'b'"},
      {{std::string("ab\0cd", 5)}, 4, ok, "ab  "},  // a zero byte ends the value
      {{"a\tb"}, 2, ok, "a "},
      {{"a,b"}, 2, ok, "a "},
      {{"a/b"}, 2, ok, "a "},
      {{"ab", "cd"}, 4, ok, "ab  "},  // never goes on into the next record
  });
}

TEST(FreeFormText, QuotedValues) {
  check_text_cases({
      {{"''"}, 3, ok, "   "},
      {{"\"\""}, 3, ok, "   "},
      {{"'it''s'"}, 4, ok, "it's"},
      {{"\"say \"\"hi\"\"\""}, 8, ok, "say \"hi\""},
      {{"'a\"b'"}, 3, ok, "a\"b"},
      {{"\"a'b\""}, 3, ok, "a'b"},
      {{"'a, b/c\td'"}, 8, ok, "a, b/c\td"},
      {{"'ab'cd"}, 4, ok, "ab  "},
      {{"  'ab' 'cd'"}, 4, ok, "ab  "},
      // Over several records: the line end contributes nothing.
      {{"'my", "file'"}, 8, ok, "myfile  "},
      {{"'runs\\", "inj.dat'"}, 45, ok, padded("runs\\inj.dat", 45)},
      {{"'", "", "x'"}, 2, ok, "x "},
      {{"'a", "  b'"}, 4, ok, "a  b"},
      {{"'a''", "'b'"}, 3, ok, "a' "},  // doubled within a record, then closed by the next one
  });
}

TEST(FreeFormText, LongestValue) {
  const std::string longest(2049, 'v');
  const std::string too_long(2050, 'v');
  const std::string longest_quotes(std::size_t{2} * 2049, '\'');  // 2049 doubled delimiters
  check_text_cases({
      {{longest}, 45, ok, std::string(45, 'v')},
      {{too_long}, 45, syntax, ""},
      {{too_long}, 2, syntax, ""},  // the limit is on the value, not on the item
      {{"'" + longest + "'"}, 45, ok, std::string(45, 'v')},
      {{"'" + too_long + "'"}, 45, syntax, ""},
      {{"'" + longest_quotes + "'"}, 3, ok, "'''"},
      {{"'" + longest_quotes + "'''"}, 3, syntax, ""},
      {{"'" + std::string(1000, 'v'), std::string(1049, 'v') + "'"}, 2, ok, "vv"},
      {{"'" + std::string(1000, 'v'), std::string(1050, 'v') + "'"}, 2, syntax, ""},
      {{longest}, 2100, ok, padded(longest, 2100)},
  });
}

// ---- Repeat counts ----

TEST(FreeFormRepeatCount, IntegerItem) {
  check_integer_cases({
      {{"3*7"}, ok, 7},
      {{"+3*7"}, ok, 7},
      {{"-3*7"}, ok, 7},
      {{"0*7"}, ok, 7},
      {{"2147483647*7"}, ok, 7},
      {{"3*1.5e1"}, ok, 15},
      {{"3*3e9"}, ok, -1294967296},
      {{"3*T"}, ok, -1},
      {{"3*.f"}, ok, 0},
      {{"2*3*5"}, ok, 5},  // the characters after the asterisk go through the table again
      {{"3*"}, ok, untouched_integer},
      {{"3* 7"}, ok, untouched_integer},
      {{"3*\t7"}, ok, untouched_integer},
      {{"3*,7"}, ok, untouched_integer},
      {{"3*/"}, ok, untouched_integer},
      {{"3*", "7"}, ok, untouched_integer},  // a null value does not look into the next record
      {{"2147483648*7"}, conversion, 0},
      {{"2.5*1"}, conversion, 0},
      {{"1e1*1"}, conversion, 0},
      {{"1-2*5"}, conversion, 0},
      {{"3*'7'"}, conversion, 0},
      {{"+*5"}, syntax, 0},
      {{"3**5"}, syntax, 0},
      {{"3*)"}, syntax, 0},
      {{"3*(1,2)"}, syntax, 0},
      {{"3*x"}, syntax, 0},
      {{"3*7a"}, syntax, 0},
  });
}

TEST(FreeFormRepeatCount, RealItem) {
  check_real_cases({
      {{"3*0.5"}, ok, bits(0.5f)},
      {{"2*5-1"}, ok, bits(0.5f)},
      {{"3*F"}, ok, bits(0.0f)},
      {{"3*"}, ok, untouched_real_bits},
      {{"3*/"}, ok, untouched_real_bits},
      {{"2.5*1"}, conversion, 0},
      {{"3*'0.5'"}, conversion, 0},
      {{"3*1e39"}, conversion, 0},
  });
}

TEST(FreeFormRepeatCount, TextItem) {
  const std::string kept(2, untouched_text);
  check_text_cases({
      {{"2*'xy'"}, 2, ok, "xy"},
      {{"2*\"xy\""}, 2, ok, "xy"},
      {{"0*'xy'"}, 2, ok, "xy"},
      {{"2*''"}, 2, ok, "  "},
      {{"2*'x", "y'"}, 2, ok, "xy"},
      {{"2*"}, 2, ok, kept},
      {{"2* 'xy'"}, 2, ok, kept},
      {{"2*,"}, 2, ok, kept},
      {{"2*/"}, 2, ok, kept},
      {{"2*xy"}, 2, syntax, ""},
      {{"2*T"}, 2, syntax, ""},
      {{"2*3*'xy'"}, 2, syntax, ""},
      {{"99999999999*'xy'"}, 2, conversion, ""},
  });
}

}  // namespace
}  // namespace textio
