// Point records of the injection files rendered at memory speed, each field once per value.
#include "textio/format/point_record_renderer.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "textio/format/number_fields.h"
#include "textio/format/record_format.h"

namespace textio {
namespace {

constexpr int fewest_slot_bits = 10;
constexpr int most_slot_bits = 18;
constexpr int longest_probe = 8;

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
std::uint32_t mixed(std::uint32_t bits) {
  bits ^= bits >> 16;
  bits *= 0x85ebca6bu;
  bits ^= bits >> 13;
  bits *= 0xc2b2ae35u;
  bits ^= bits >> 16;
  return bits;
}

}  // namespace

PointRecordRenderer::PointRecordRenderer(std::span<const float, 6> particle_values, std::int64_t expected_records,
                                     double spacing) {
  // The fixed characters come from the record format itself, so that they cannot drift from
  // the format walk's. The coordinate fields start as those of +0, which shown_bits_ says.
  std::array<float, 9> values{};
  for (std::size_t i = 0; i < particle_values.size(); ++i) values[3 + i] = particle_values[i];
  std::string record = format_record(point_record_format(), values);
  record.append(record_end);
  std::memcpy(record_, record.data(), sizeof record_);

  const std::size_t slots = std::size_t{1} << slot_bits_for(expected_records);
  cache_.reset(new CachedField[slots]);
  cache_mask_ = static_cast<std::uint32_t>(slots - 1);
  render_exponent_field_into(zero_text_, 0.0f);
  for (int i = 0; i < 3; ++i) shown_text_[i] = zero_text_;
  clear_cache();
  // Two slots per spacing: single-precision rounding moves a coordinate by a small part of a
  // spacing, which could give two neighbours one home slot were there only one per spacing.
  const double slots_per_unit = 2.0 / spacing;
  if (spacing > 0 && std::isfinite(slots_per_unit)) slots_per_unit_ = slots_per_unit;
}

PointRecordRenderer::~PointRecordRenderer() = default;

void PointRecordRenderer::clear_cache() {
  // An empty slot holds the pattern of +0, which is never looked up in the table. A probe
  // stops at the first slot that holds its pattern or is empty, so no pattern is ever stored
  // behind an empty slot of its probe sequence, and a lookup that meets one may stop there.
  CachedField empty{};
  render_exponent_field_into(empty.text, 0.0f);
  for (int i = 0; i < 3; ++i) {
    // A shown text may stand in a slot about to be cleared: keep a copy.
    if (shown_text_[i] == zero_text_ || shown_text_[i] == own_text_[i]) continue;
    std::memcpy(own_text_[i], shown_text_[i], point_field_width);
    shown_text_[i] = own_text_[i];
  }
  for (std::uint32_t i = 0; i <= cache_mask_; ++i) cache_[i] = empty;
  cache_entries_ = 0;
}

std::uint32_t PointRecordRenderer::hashed_slot(std::uint32_t bits) const { return mixed(bits) & cache_mask_; }

const char* PointRecordRenderer::probed_field(float value, std::uint32_t bits, int index) {
  std::uint32_t at = home_slot(value, bits);
  for (int probe = 0; probe < longest_probe; ++probe, at = (at + 1) & cache_mask_) {
    CachedField& slot = cache_[at];
    if (slot.bits == bits) return slot.text;
    if (slot.bits != 0) continue;
    // Values that are not a grid's may all differ: start afresh rather than fill up.
    if (2 * cache_entries_ >= cache_mask_) {
      clear_cache();
      return probed_field(value, bits, index);
    }
    slot.bits = bits;
    render_exponent_field_into(slot.text, value);
    ++cache_entries_;
    return slot.text;
  }
  // Many values share this neighbourhood (values whose positions are multiples of a large
  // power of two do): render this one for its field alone rather than probe on.
  render_exponent_field_into(own_text_[index], value);
  return own_text_[index];
}
}  // namespace textio
