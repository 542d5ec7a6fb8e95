// Tests of the CSV files: the header, the rows, and the quoting of injector names.
#include "writers/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams.h"

namespace {

// The fields that gain quotes hold a comma, a double quote, a line feed or a lone carriage return,
// and a quote inside is doubled: say "hi" comes out as "say ""hi""". A space, a byte outside ASCII
// or an empty name brings no quotes.
TEST(CsvWriter, NamesAreQuotedOnlyWhereRfc4180NeedsIt) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {
      {"core", "core"},
      {"nozzle 2", "nozzle 2"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"düse", "düse"},  // UTF-8 as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(writers::csv_field(c.name), c.field) << c.name;
}

TEST(CsvWriter, HeaderThenOneRowPerStream) {
  std::vector<pipeline::InjectorInfo> injectors(2);
  injectors[0].name = "core";
  injectors[1].name = "ring, outer";
  // Two streams for the first injector and one for the second, so the rows show the name repeated
  // for a stream of the same injector.
  const std::vector<test_support::InjectorStreams> streams{
      {{0.49823f, 0.5f, 0, 1, 0, 0, 1e-5f, 300, 1e-7f}, {0.50177f, 0.5f, 0, 1, 0, 0, 2e-5f, 300, 2.5e-7f}},
      {{-0.25f, 1.5f, 2, 0, -3.5f, 20, 8e-5f, 293.15f, 0.002f}},
  };
  // With digits 0 a value has no fixed length, so 1e-5f is written 1e-05; with 5 it has five
  // significant digits in scientific form, so 293.15f becomes 2.9315E+02.
  const struct {
    int digits;
    const char* rows;
  } cases[] = {
      {0,
       "core,0.49823,0.5,0,1,0,0,1e-05,300,1e-07\n"
       "core,0.50177,0.5,0,1,0,0,2e-05,300,2.5e-07\n"
       "\"ring, outer\",-0.25,1.5,2,0,-3.5,20,8e-05,293.15,0.002\n"},
      {5,
       "core,4.9823E-01,5.0000E-01,0.0000E+00,1.0000E+00,0.0000E+00,0.0000E+00,1.0000E-05,3.0000E+02,1.0000E-07\n"
       "core,5.0177E-01,5.0000E-01,0.0000E+00,1.0000E+00,0.0000E+00,0.0000E+00,2.0000E-05,3.0000E+02,2.5000E-07\n"
       "\"ring, outer\",-2.5000E-01,1.5000E+00,2.0000E+00,0.0000E+00,-3.5000E+00,2.0000E+01,8.0000E-05,2.9315E+02,"
       "2.0000E-03\n"},
  };
  for (const auto& c : cases) {
    test_support::StringSink sink;
    writers::CsvWriter writer(sink, writers::CsvSettings{c.digits});
    test_support::feed(writer, injectors, streams);
    EXPECT_EQ(sink.bytes(),
              std::string("injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)\n") + c.rows)
        << c.digits << " digits";
  }
}

}  // namespace
