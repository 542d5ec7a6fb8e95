// The parts of a parameter file's runs: the disc as streams, Fluent's records from streams (in
// turn for the dialogue's two files), the values refused, and the temporaries' names.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/disc_grid.h"
#include "generator/disc_streams.h"
#include "generator/parameter_records.h"
#include "generator/point_table.h"
#include "outputs/output_targets.h"
#include "pipeline/byte_sink.h"
#include "pipeline/stream_source.h"
#include "platform/platform.h"
#include "textio/format/point_record_shape.h"
#include "textio/format/record_end.h"
#include "textio/format/record_format.h"
#include "writers/fluent_writer.h"

namespace {

// A sink that keeps everything in memory.
class MemorySink : public pipeline::ByteSink {
 public:
  char* room(std::size_t size) override {
    bytes_.resize(committed_ + size);
    return bytes_.data() + committed_;
  }
  void commit(std::size_t size) override { committed_ += size, bytes_.resize(committed_); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t committed_ = 0;
};

generator::InjectionParameters disc(const char* plane, std::int32_t points, float diameter) {
  generator::InjectionParameters parameters;
  std::memcpy(parameters.plane.text, plane, 2);
  parameters.desired_points = points;
  parameters.disc_diameter = diameter;
  parameters.plane_position = 0.25f, parameters.centre_1 = 0.5f, parameters.centre_2 = -3.0f;
  parameters.u = 1.0f, parameters.diameter = 1e-5f, parameters.temperature = 300.0f, parameters.mass_flow = 1e-7f;
  return parameters;
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The streams of a disc are the dialogue's table, entry by entry and bit by bit, in its order:
// made from the sweep's layout (a scripted run), and read from the table itself (the dialogue).
TEST(DiscStreams, TheDialoguesTableInItsOrder) {
  for (const auto& parameters : {disc("xy", 100, 0.01f), disc("xz", 5000, 2.0f), disc("yz", 20000, 0.3f)}) {
    SCOPED_TRACE(std::string(parameters.plane.text, 2));
    const generator::DiscGrid grid = generator::compute_disc_grid(parameters.desired_points, parameters.disc_diameter);
    generator::PointTable table = generator::allocate_point_table(parameters.desired_points);
    const std::int64_t count = generator::generate_disc_points(parameters, grid, table);
    const generator::SweepLayout layout = generator::lay_out_disc(parameters, grid);
    ASSERT_EQ(generator::point_count(layout), count);
    generator::DiscStreams from_layout(parameters, layout);
    generator::PointTableStreams from_table(parameters, table, count);
    for (pipeline::StreamSource* streams :
         {static_cast<pipeline::StreamSource*>(&from_layout), static_cast<pipeline::StreamSource*>(&from_table)}) {
      auto block = std::make_unique<pipeline::StreamBlock>();
      std::int64_t j = 0;
      while (streams->next(*block)) {
        ASSERT_GT(block->count, 0u);
        for (std::size_t i = 0; i < block->count; ++i, ++j) {
          ASSERT_LT(j, count);
          ASSERT_EQ(bits(block->x[i]), bits(table.placed_x[j])) << j;
          ASSERT_EQ(bits(block->y[i]), bits(table.placed_y[j])) << j;
          ASSERT_EQ(bits(block->z[i]), bits(table.placed_z[j])) << j;
          ASSERT_EQ(bits(block->origin_x[i]), bits(table.origin_x[j])) << j;
          ASSERT_EQ(bits(block->origin_y[i]), bits(table.origin_y[j])) << j;
          ASSERT_EQ(bits(block->origin_z[i]), bits(table.origin_z[j])) << j;
          ASSERT_EQ(block->u[i], parameters.u);
          ASSERT_EQ(block->mass_flow[i], parameters.mass_flow);
        }
      }
      EXPECT_EQ(block->count, 0u);
      EXPECT_EQ(j, count);
    }
  }
}

// Fluent's records from streams are the format walk's records, whatever the particle fields of
// each stream: here they change from stream to stream, as a design's may, and repeat.
TEST(FluentWriter, RecordsOfTheFormatWalkForAnyStreams) {
  auto block = std::make_unique<pipeline::StreamBlock>();
  const float values[] = {0.0f, -0.0f, 1e-5f, 300.0f, -2.5e-7f, 1.0f, 123456.7f, -9.99999e-3f};
  const std::size_t count = 300;
  block->count = count;
  for (std::size_t i = 0; i < count; ++i) {
    const auto pick = [&](std::size_t k) { return values[(i / (k + 1) + k) % std::size(values)]; };
    block->x[i] = pick(0), block->y[i] = pick(1), block->z[i] = pick(2);
    block->origin_x[i] = -pick(2), block->origin_y[i] = pick(0), block->origin_z[i] = pick(1);
    block->u[i] = pick(3), block->v[i] = pick(4), block->w[i] = pick(5);
    block->diameter[i] = i < 100 ? 1e-5f : pick(6), block->temperature[i] = pick(7), block->mass_flow[i] = pick(2);
  }
  for (const int digits : {5, 7, 9}) {
    for (const auto position : {writers::FluentPosition::placed, writers::FluentPosition::about_origin}) {
      SCOPED_TRACE(digits);
      MemorySink sink;
      writers::FluentWriter writer(sink, position, digits, count, 0.01);
      writer.begin({});
      writer.write(*block);
      writer.finish();
      std::string expected = textio::format_record(textio::header_format(), {});
      expected.append(textio::record_end);
      const textio::RecordFormat& format = textio::point_record_format(textio::PointRecordShape{digits});
      const bool placed = position == writers::FluentPosition::placed;
      for (std::size_t i = 0; i < count; ++i) {
        const float record[] = {placed ? block->x[i] : block->origin_x[i],
                                placed ? block->y[i] : block->origin_y[i],
                                placed ? block->z[i] : block->origin_z[i],
                                block->u[i],
                                block->v[i],
                                block->w[i],
                                block->diameter[i],
                                block->temperature[i],
                                block->mass_flow[i]};
        expected += textio::format_record(format, record);
        expected.append(textio::record_end);
      }
      EXPECT_TRUE(sink.bytes() == expected);
    }
  }
}

// A sink that takes one record per commit, as a channel of the dialogue does, and notes in one
// list shared with other such sinks which sink each commit went to.
class RecordSink final : public pipeline::ByteSink {
 public:
  RecordSink(char name, std::string& commits) : name_(name), commits_(commits) {}
  char* room(std::size_t size) override {
    room_.assign(size, '\0');
    return room_.data();
  }
  void commit(std::size_t size) override {
    commits_ += name_;
    bytes_.append(room_, 0, size);
  }
  bool takes_one_record_per_commit() const override { return true; }
  const std::string& bytes() const { return bytes_; }

 private:
  char name_;
  std::string& commits_;
  std::string room_, bytes_;
};

// Two files whose sinks take a record per commit get their records in turn, record by record,
// header first, whether the streams share their particle fields or not; each holds the bytes a
// file written alone gets.
TEST(FluentWriter, FilesWrittenRecordByRecordInTurn) {
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared);
    auto block = std::make_unique<pipeline::StreamBlock>();
    block->count = 5;
    for (std::size_t i = 0; i < block->count; ++i) {
      block->x[i] = 0.5f + static_cast<float>(i), block->y[i] = 2.0f, block->z[i] = -1.0f;
      block->origin_x[i] = static_cast<float>(i), block->origin_y[i] = 0.0f, block->origin_z[i] = -1.0f;
      block->u[i] = 1.0f, block->diameter[i] = shared ? 1e-5f : 1e-5f * static_cast<float>(i + 1);
      block->temperature[i] = 300.0f, block->mass_flow[i] = 1e-7f;
    }
    std::string commits;
    RecordSink placed('p', commits), about_origin('o', commits);
    const writers::FluentFile files[] = {{&placed, writers::FluentPosition::placed},
                                         {&about_origin, writers::FluentPosition::about_origin}};
    writers::FluentWriter writer(files, 5, 10, 1.0);
    writer.begin({});
    writer.write(*block);
    writer.write(*block);
    writer.finish();
    EXPECT_EQ(commits, "popopopopopopopopopopo");  // the headers, then ten records each
    for (const auto& [sink, position] : {std::pair{&placed, writers::FluentPosition::placed},
                                         std::pair{&about_origin, writers::FluentPosition::about_origin}}) {
      MemorySink alone;
      writers::FluentWriter single(alone, position, 5, 10, 1.0);
      single.begin({});
      single.write(*block);
      single.write(*block);
      single.finish();
      EXPECT_TRUE(sink->bytes() == alone.bytes());
    }
  }
}

// The values no run can use, each named with its record and line; the first one found.
TEST(ParameterRecords, NonsenseValuesAreNamed) {
  generator::RecordPlaces places;
  for (std::size_t i = 0; i < generator::parameter_records; ++i) places.line[i] = static_cast<long>(10 + i);
  const auto with = [](auto change) {
    generator::InjectionParameters parameters = disc("xy", 100, 0.01f);
    std::memcpy(parameters.output_name, "inj.dat", 7);
    change(parameters);
    return parameters;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  using P = generator::InjectionParameters;
  const struct {
    P parameters;
    std::string refusal;
  } rows[] = {
      {with([](P&) {}), ""},
      {with([](P& p) { p.desired_points = 0; }),
       "p.txt:10: the number of points is 0; it must be at least 1 (record 1)"},
      {with([](P& p) { std::memcpy(p.plane.text, "XY", 2); }),
       "p.txt:11: the plane code 'XY' is none of xy, xz and yz (record 2)"},
      {with([&](P& p) { p.plane_position = nan; }),
       "p.txt:12: the plane position is nan; it must be finite (record 3)"},
      {with([&](P& p) { p.disc_diameter = infinity; }),
       "p.txt:13: the disc diameter is inf; it must be finite (record 4)"},
      {with([&](P& p) { p.disc_diameter = nan; }), "p.txt:13: the disc diameter is nan; it must be finite (record 4)"},
      {with([](P& p) { p.disc_diameter = 1e-45f; }), ""},  // the smallest positive single: a disc
      {with([&](P& p) { p.u = -infinity; }),
       "p.txt:16: the velocity's x component is -inf; it must be finite (record 7)"},
      {with([](P& p) { p.temperature = -40.0f; }), ""},  // degrees of a scale of the user's choice
      {with([](P& p) { p.mass_flow = 0.0f; }), ""},
      {with([](P& p) { p.mass_flow = -1e-7f; }),
       "p.txt:21: the mass flow is -1e-07; it must not be negative (record 12)"},
      {with([](P& p) { std::memset(p.output_name, ' ', sizeof p.output_name); }),
       "p.txt:22: the output name is empty (record 13)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.refusal);
    EXPECT_EQ(generator::nonsense_value(row.parameters, places, "p.txt", true), row.refusal);
  }
  // An output name on the command line leaves the parameter file's unused.
  EXPECT_EQ(generator::nonsense_value(rows[std::size(rows) - 1].parameters, places, "p.txt", false), "");
}

// A temporary goes beside its final name, recognisable, and never longer than a folder entry
// may be.
TEST(OutputTargets, TemporaryNames) {
  const std::string pid = std::to_string(platform::process_number());
  EXPECT_EQ(outputs::temporary_name("inj.dat", 0), ".inj.dat.injgen-tmp-" + pid);
  EXPECT_EQ(outputs::temporary_name("runs/n5e5/inj.dat", 0), "runs/n5e5/.inj.dat.injgen-tmp-" + pid);
  EXPECT_EQ(outputs::temporary_name("runs/inj.dat", 2), "runs/.inj.dat.injgen-tmp-" + pid + "-2");
  const std::string longest = "runs/" + std::string(255, 'x');
  const std::string made = outputs::temporary_name(longest, 0);
  EXPECT_EQ(made.size(), std::string("runs/").size() + 255);
  EXPECT_EQ(made.rfind("runs/.xxx", 0), 0u);
  EXPECT_EQ(made.substr(made.size() - pid.size() - 12), ".injgen-tmp-" + pid);
}

}  // namespace
