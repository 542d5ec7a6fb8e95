// The point-record renderer, and Fluent's record writer into a channel, against the format walk, byte
// for byte: grids, odd values, files.
#include "textio/format/point_record_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disc_fixture.h"
#include "generator/disc_grid.h"
#include "generator/point_table.h"
#include "pipeline/stream_block.h"
#include "temp_dir.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"
#include "textio/channels/connect.h"
#include "textio/format/record_format.h"
#include "textio/statements/channel_sink.h"
#include "textio/statements/write_statements.h"
#include "writers/fluent_writer.h"

namespace {

using Particle = std::array<float, 6>;

const Particle typical_particle{1.0f, 0.0f, 0.0f, 1.0e-5f, 300.0f, 1.0e-7f};

// The record as the format walk makes it, record end included.
std::string reference_record(const Particle& particle, float x, float y, float z, int significant_digits) {
  const std::array<float, 9> values{x,           y,           z,           particle[0], particle[1],
                                    particle[2], particle[3], particle[4], particle[5]};
  return textio::format_record(textio::point_record_format(textio::PointRecordShape{significant_digits}), values) +
         "\r\n";
}

struct Triple {
  float x, y, z;
};

std::vector<std::string> reference_records(const std::vector<Triple>& triples, const Particle& particle,
                                           int significant_digits) {
  std::vector<std::string> records;
  for (const Triple& t : triples) records.push_back(reference_record(particle, t.x, t.y, t.z, significant_digits));
  return records;
}

// Renders every triple with one renderer of `significant_digits` and compares each record with
// the reference; stops at the first difference.
void expect_same_records(const std::vector<Triple>& triples, const std::vector<std::string>& expected,
                         const Particle& particle, std::int64_t expected_records, double spacing,
                         int significant_digits) {
  textio::with_significant_digits(significant_digits, [&]<int SignificantDigits>() {
    using Renderer = textio::PointRecordRenderer<SignificantDigits>;
    Renderer writer(particle, expected_records, spacing);
    std::array<char, Renderer::record_size> record;
    for (std::size_t j = 0; j < triples.size(); ++j) {
      const Triple& t = triples[j];
      writer.render(record.data(), t.x, t.y, t.z);
      const std::string_view written(record.data(), record.size());
      if (written == expected[j]) continue;
      ADD_FAILURE() << "record " << j << " of (" << std::bit_cast<std::uint32_t>(t.x) << ", "
                    << std::bit_cast<std::uint32_t>(t.y) << ", " << std::bit_cast<std::uint32_t>(t.z) << ") spacing "
                    << spacing << " digits " << SignificantDigits << "\n  written: " << written
                    << "\n expected: " << expected[j];
      return;
    }
  });
}

using test_support::disc;

// The one list of digits gives every shape once, in order, and each dispatches to its own
// renderer, whose record is the shape's.
TEST(PointRecordShapes, EveryNumberOfDigitsDispatchesToItsOwnRenderer) {
  int expected = textio::fewest_significant_digits;
  for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
    EXPECT_EQ(shape.significant_digits, expected++);
    const auto [digits, record_size] =
        textio::with_significant_digits(shape.significant_digits, []<int SignificantDigits>() {
          return std::pair{SignificantDigits, textio::PointRecordRenderer<SignificantDigits>::record_size};
        });
    EXPECT_EQ(digits, shape.significant_digits);
    EXPECT_EQ(record_size, shape.length_with_end());
  }
  EXPECT_EQ(expected, textio::most_significant_digits + 1);
}

TEST(PointRecordRenderer, GridsOfEveryPlaneAsTheFormattedWriterWritesThem) {
  const struct {
    std::int32_t n;
    float d, c1, c2, p;
  } discs[] = {
      {4, 1.0f, 10.0f, 20.0f, 5.0f},        {100, 0.01f, 0.5f, 0.5f, 0.0f}, {8000, 0.01f, 0.5f, 0.25f, -1.0f},
      {8000, 2.0f, 0.0f, 0.0f, -0.0f},       // coordinates through zero, both signs of it
      {5000, 1e-5f, 1000.0f, -3.0f, 1e-3f},  // spacing below the edge tolerance, far off centre
      {3000, 250.0f, -1e6f, 1e6f, 7.0f},     // centre so far out that neighbours round together
  };
  for (const auto& d : discs) {
    for (const char* plane : {"xy", "xz", "yz"}) {
      SCOPED_TRACE(testing::Message() << "N=" << d.n << " D=" << d.d << " " << plane);
      const generator::InjectionParameters parameters = disc(d.n, d.d, plane, d.c1, d.c2, d.p);
      const generator::DiscGrid grid = generator::compute_disc_grid(d.n, d.d);
      generator::PointTable table = generator::allocate_point_table(d.n);
      const std::int64_t count = generator::generate_disc_points(parameters, grid, table);
      ASSERT_GT(count, 0);
      std::vector<Triple> placed, origin;
      for (std::int64_t j = 0; j < count; ++j) {
        placed.push_back({table.placed_x[j], table.placed_y[j], table.placed_z[j]});
        origin.push_back({table.origin_x[j], table.origin_y[j], table.origin_z[j]});
      }
      for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
        const int digits = shape.significant_digits;
        const std::vector<std::string> placed_records = reference_records(placed, typical_particle, digits);
        const std::vector<std::string> origin_records = reference_records(origin, typical_particle, digits);
        // With the grid's spacing, and with none: the spacing only guides the cache.
        for (double spacing : {static_cast<double>(grid.step), 0.0}) {
          expect_same_records(placed, placed_records, typical_particle, count, spacing, digits);
          expect_same_records(origin, origin_records, typical_particle, count, spacing, digits);
        }
      }
    }
  }
}

// Values chosen from the awkward ones and from random bit patterns, in runs of repeats, so
// that the last-value shortcut, the cache, its probing and its clearing all get exercised.
std::vector<Triple> awkward_triples(std::mt19937& random, std::size_t count) {
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<float> awkward = {
      0.0f,
      -0.0f,
      infinity,
      -infinity,
      std::numeric_limits<float>::quiet_NaN(),
      std::bit_cast<float>(0xFFC00001u),  // a negative NaN with a payload
      std::bit_cast<float>(0x7F800001u),  // a signalling NaN
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      -std::numeric_limits<float>::max(),
      std::numeric_limits<float>::min(),
      1.03125f,
      1.09375f,
      9.99997f,
      99999.5f,
      -0.0254f,
      1e-6f,
      12345.678f,
  };
  std::vector<Triple> triples;
  float shown[3] = {0, 0, 0};
  while (triples.size() < count) {
    Triple t{};
    float* fields[3] = {&t.x, &t.y, &t.z};
    for (int i = 0; i < 3; ++i) {
      switch (random() % 4) {
        case 0: *fields[i] = shown[i]; break;  // unchanged from the record before
        case 1: *fields[i] = awkward[random() % awkward.size()]; break;
        case 2: *fields[i] = std::bit_cast<float>(static_cast<std::uint32_t>(random())); break;
        default: *fields[i] = static_cast<float>(static_cast<int>(random() % 2001) - 1000) * 1e-3f; break;  // a grid
      }
      shown[i] = *fields[i];
    }
    triples.push_back(t);
  }
  return triples;
}

TEST(PointRecordRenderer, AwkwardValuesWithAnySpacing) {
  std::mt19937 random(20261231);
  const std::vector<Triple> triples = awkward_triples(random, 12000);
  const double infinity = std::numeric_limits<double>::infinity();
  for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
    const int digits = shape.significant_digits;
    const std::vector<std::string> expected = reference_records(triples, typical_particle, digits);
    for (double spacing : {1e-3, 0.0, -1e-3, std::nan(""), infinity, 1e-300, 1e300, 5e-324}) {
      for (std::int64_t expected_records : {std::int64_t{0}, std::int64_t{12000}, std::int64_t{1} << 40}) {
        SCOPED_TRACE(testing::Message() << "spacing " << spacing << " expected " << expected_records);
        expect_same_records(triples, expected, typical_particle, expected_records, spacing, digits);
      }
    }
  }
}

TEST(PointRecordRenderer, ParticleFieldsOfAnyValue) {
  std::mt19937 random(7);
  const std::vector<Triple> triples = awkward_triples(random, 200);
  const float infinity = std::numeric_limits<float>::infinity();
  const Particle particles[] = {
      {std::numeric_limits<float>::quiet_NaN(), -infinity, infinity, -0.0f, 0.0f, -1.0f},
      {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -12345.678f, 1.03125f, 9.99997f,
       -0.0254f},
  };
  for (const Particle& particle : particles) {
    for (const textio::PointRecordShape shape : textio::every_point_record_shape) {
      const int digits = shape.significant_digits;
      expect_same_records(triples, reference_records(triples, particle, digits), particle, 200, 1e-3, digits);
    }
  }
}

// Writes each triple to channel 12 through write_formatted and to channel 13 through Fluent's
// record writer into the channel's sink, a stream at a time, in turn with channel 12; then hands
// both files their gathered records and closes them.
void write_both_files(const std::string& formatted, const std::string& fast, const std::vector<Triple>& triples) {
  textio::Channel& reference = textio::channel(textio::ChannelNumber::injection_file);
  textio::Channel& written = textio::channel(textio::ChannelNumber::origin_file);
  ASSERT_TRUE(textio::open_channel(reference, formatted.data(), formatted.size(), "unknown").ok());
  ASSERT_TRUE(textio::open_channel(written, fast.data(), fast.size(), "unknown").ok());
  textio::ChannelSink sink(written);
  writers::FluentWriter writer(sink, writers::FluentPosition::placed, 5, static_cast<std::int64_t>(triples.size()),
                               1e-3);
  textio::write_formatted(reference, textio::header_format(), {});
  writer.begin({});
  auto block = std::make_unique<pipeline::StreamBlock>();
  block->count = 1;
  block->u[0] = typical_particle[0], block->v[0] = typical_particle[1], block->w[0] = typical_particle[2];
  block->diameter[0] = typical_particle[3], block->temperature[0] = typical_particle[4];
  block->mass_flow[0] = typical_particle[5];
  std::array<float, 9> values{};
  std::copy(typical_particle.begin(), typical_particle.end(), values.begin() + 3);
  for (const Triple& t : triples) {
    values[0] = t.x, values[1] = t.y, values[2] = t.z;
    textio::write_formatted(reference, textio::point_record_format(), values);
    block->x[0] = t.x, block->y[0] = t.y, block->z[0] = t.z;
    writer.write(*block);
  }
  writer.finish();
  EXPECT_TRUE(textio::complete_all_writes().ok());
  EXPECT_EQ(textio::close_all_channels().channel, nullptr);
}

TEST(PointRecordFiles, TheWriterLeavesTheFileTheFormattedWriterLeaves) {
  // Enough records to fill the gathered output of a disk file several times over; the first
  // record, the header, reaches the file at once and cuts it, the others are gathered.
  std::mt19937 random(11);
  const std::vector<Triple> triples = awkward_triples(random, 25000);
  const test_support::TempDir directory;
  // An existing longer file must end up holding the new records alone, as before.
  directory.write("fast.dat", std::string(5'000'000, 'x'));
  write_both_files(directory.file("formatted.dat"), directory.file("fast.dat"), triples);
  const std::string expected = directory.read("formatted.dat");
  const std::size_t header_size = textio::format_record(textio::header_format(), {}).size() + 2;
  EXPECT_EQ(expected.size(), header_size + triples.size() * textio::five_digit_records.length_with_end());
  EXPECT_TRUE(directory.read("fast.dat") == expected);
}

}  // namespace
