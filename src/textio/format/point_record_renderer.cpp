// Point records of the injection files rendered at memory speed, each field once per value.
#include "textio/format/point_record_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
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

template <int SignificantDigits>
PointRecordRenderer<SignificantDigits>::PointRecordRenderer(
    std::span<const float, PointRecordShape::particle_fields> particle_values, std::int64_t expected_records,
    double spacing) {
  set_particle_values(particle_values);
  const std::size_t slots = std::size_t{1} << slot_bits_for(expected_records);
  cache_.reset(new CachedField[slots]);
  cache_mask_ = static_cast<std::uint32_t>(slots - 1);
  render_exponent_field_into(zero_text_.data(), 0.0f, shape);
  for (const char*& text : shown_text_) text = zero_text_.data();
  clear_cache();
  // Two slots per spacing: single-precision rounding moves a coordinate by a small part of a
  // spacing, which could give two neighbours one home slot were there only one per spacing.
  const double slots_per_unit = 2.0 / spacing;
  if (spacing > 0 && std::isfinite(slots_per_unit)) slots_per_unit_ = slots_per_unit;
}

template <int SignificantDigits>
PointRecordRenderer<SignificantDigits>::~PointRecordRenderer() = default;

template <int SignificantDigits>
void PointRecordRenderer<SignificantDigits>::set_particle_values(
    std::span<const float, PointRecordShape::particle_fields> particle_values) {
  // The fixed characters come from the record format of the same shape, so that they cannot
  // drift from the format walk's. The coordinate fields stay those of +0 here: render copies
  // each record's own over them.
  std::array<float, PointRecordShape::fields> values{};
  std::copy(particle_values.begin(), particle_values.end(), values.begin() + PointRecordShape::coordinate_fields);
  std::string record = format_record(point_record_format(shape), values);
  record.append(record_end);
  // The format and the shape are one description; a record of another length is a fault of the
  // program, never a record cut short or run over.
  if (record.size() != record_.size()) std::abort();
  std::copy(record.begin(), record.end(), record_.begin());
}

template <int SignificantDigits>
void PointRecordRenderer<SignificantDigits>::clear_cache() {
  // An empty slot holds the pattern of +0, which is never looked up in the table. A probe
  // stops at the first slot that holds its pattern or is empty, so no pattern is ever stored
  // behind an empty slot of its probe sequence, and a lookup that meets one may stop there.
  CachedField empty{};
  render_exponent_field_into(empty.text.data(), 0.0f, shape);
  for (std::size_t i = 0; i < PointRecordShape::coordinate_fields; ++i) {
    // A shown text may stand in a slot about to be cleared: keep a copy.
    if (shown_text_[i] == zero_text_.data() || shown_text_[i] == own_text_[i].data()) continue;
    std::memcpy(own_text_[i].data(), shown_text_[i], field_width);
    shown_text_[i] = own_text_[i].data();
  }
  for (std::uint32_t i = 0; i <= cache_mask_; ++i) cache_[i] = empty;
  cache_entries_ = 0;
}

template <int SignificantDigits>
std::uint32_t PointRecordRenderer<SignificantDigits>::hashed_slot(std::uint32_t bits) const {
  return mixed(bits) & cache_mask_;
}

template <int SignificantDigits>
const char* PointRecordRenderer<SignificantDigits>::probed_field(float value, std::uint32_t bits, int index) {
  std::uint32_t at = home_slot(value, bits);
  for (int probe = 0; probe < longest_probe; ++probe, at = (at + 1) & cache_mask_) {
    CachedField& slot = cache_[at];
    if (slot.bits == bits) return slot.text.data();
    if (slot.bits != 0) continue;
    // Values that are not a grid's may all differ: start afresh rather than fill up.
    if (2 * cache_entries_ >= cache_mask_) {
      clear_cache();
      return probed_field(value, bits, index);
    }
    slot.bits = bits;
    render_exponent_field_into(slot.text.data(), value, shape);
    ++cache_entries_;
    return slot.text.data();
  }
  // Many values share this neighbourhood (values whose positions are multiples of a large
  // power of two do): render this one for its field alone rather than probe on.
  FieldText& own = own_text_[static_cast<std::size_t>(index)];
  render_exponent_field_into(own.data(), value, shape);
  return own.data();
}

template class PointRecordRenderer<5>;
template class PointRecordRenderer<6>;
template class PointRecordRenderer<7>;
template class PointRecordRenderer<8>;
template class PointRecordRenderer<9>;

}  // namespace textio
