// Point records of the injection files rendered at memory speed: what every shape's renderer
// shares.
#include "textio/format/point_record_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "textio/format/record_format.h"

namespace textio::detail {
namespace {

constexpr int fewest_slot_bits = 10;
constexpr int most_slot_bits = 18;

}  // namespace

std::string fixed_record_characters(PointRecordShape shape,
                                    std::span<const float, PointRecordShape::particle_fields> particle_values) {
  std::array<float, PointRecordShape::fields> values{};
  std::copy(particle_values.begin(), particle_values.end(), values.begin() + PointRecordShape::coordinate_fields);
  std::string record = format_record(point_record_format(shape), values);
  record.append(record_end);
  return record;
}

// A grid of `expected_records` points has about 1.13 times the square root of it distinct
// column coordinates, and as many row coordinates; four slots for each leave room for the
// two slots per spacing that a row spans.
int slot_bits_for(std::int64_t expected_records) {
  const double distinct = 2.3 * std::sqrt(static_cast<double>(expected_records > 0 ? expected_records : 0));
  int bits = fewest_slot_bits;
  while (bits < most_slot_bits && static_cast<double>(std::int64_t{1} << bits) < 4.0 * distinct) ++bits;
  return bits;
}

// The finaliser of MurmurHash3, for values with no spacing to place them by: every bit of the
// pattern moves every bit of the slot, so related patterns do not pile up in one place.
std::uint32_t mixed_bits(std::uint32_t bits) {
  bits ^= bits >> 16;
  bits *= 0x85ebca6bu;
  bits ^= bits >> 13;
  bits *= 0xc2b2ae35u;
  bits ^= bits >> 16;
  return bits;
}

}  // namespace textio::detail
