// Point records of the injection files rendered at memory speed, each field once per value.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "textio/format/number_fields.h"
#include "textio/format/point_record_shape.h"

namespace textio {

// Renders point records with `SignificantDigits` digits in every field, whose last six fields
// are the same in every record. Those six are rendered once; the three coordinate fields are
// rendered once per distinct value and kept in a cache, because the coordinates of a grid
// repeat along its rows and columns. Every size comes from the record's shape, as constants.
template <int SignificantDigits>
class PointRecordRenderer {
 public:
  static constexpr PointRecordShape shape{SignificantDigits};
  static_assert(valid_significant_digits(SignificantDigits));
  static constexpr std::size_t field_width = static_cast<std::size_t>(shape.field_width());
  // What render writes: the record and its record end.
  static constexpr std::size_t record_size = shape.length_with_end();

  // `particle_values` are the six fields after the coordinates (u, v, w, diameter,
  // temperature, mass flow). `expected_records` sizes the cache of coordinate fields: about
  // the square root of it distinct values recur. `spacing` is the distance between
  // neighbouring coordinates of the grid: the cache keeps neighbours in neighbouring slots, so
  // that a row's fields are looked up in the order they lie in memory. Any spacing gives the
  // same records; one that is not positive and finite only makes the lookups slower. Throws
  // std::bad_alloc when its cache cannot be had.
  PointRecordRenderer(std::span<const float, PointRecordShape::particle_fields> particle_values,
                      std::int64_t expected_records, double spacing);
  ~PointRecordRenderer();
  PointRecordRenderer(const PointRecordRenderer&) = delete;
  PointRecordRenderer& operator=(const PointRecordRenderer&) = delete;

  // Changes the six fields after the coordinates, for the records rendered from now on. Throws
  // std::bad_alloc when the memory for rendering them cannot be had.
  void set_particle_values(std::span<const float, PointRecordShape::particle_fields> particle_values);

  // Changes one field after the coordinates, numbered from 0 (u) to 5 (the mass flow), to
  // `text`: the field_width characters that render_exponent_field_into writes for its value,
  // which are what set_particle_values writes for it. For streams whose particle fields change
  // from one to the next, a size class's diameter and mass flow at each stream of a point.
  void set_particle_text(std::size_t field, const char* text) {
    std::memcpy(record_.data() + shape.field_offset(PointRecordShape::coordinate_fields + field), text, field_width);
  }

  // The record of (x, y, z) and the record end in out[0 .. record_size - 1]: byte for byte
  // what format_record(point_record_format(shape), {x, y, z, particle values}) followed by the
  // record end gives.
  void render(char* out, float x, float y, float z);

 private:
  using FieldText = std::array<char, field_width>;

  struct CachedField {
    std::uint32_t bits;  // the value's bit pattern: -0 and each NaN payload have their own
    FieldText text;
  };

  static constexpr std::size_t coordinate_offsets[PointRecordShape::coordinate_fields] = {
      shape.field_offset(0), shape.field_offset(1), shape.field_offset(2)};

  std::uint32_t home_slot(float value, std::uint32_t bits) const;
  std::uint32_t hashed_slot(std::uint32_t bits) const;
  const char* field(float value, std::uint32_t bits, int index);
  const char* probed_field(float value, std::uint32_t bits, int index);
  void clear_cache();

  static constexpr int longest_probe = 8;

  // Every byte of a record but its coordinate fields. It is only ever read, so that copying it
  // never waits for stores still under way.
  std::array<char, record_size> record_{};
  // The last value of each coordinate field and where its text is: rows and planes keep most
  // fields unchanged from one record to the next.
  std::uint32_t shown_bits_[PointRecordShape::coordinate_fields] = {};
  const char* shown_text_[PointRecordShape::coordinate_fields] = {};
  // Each field's own copy of its text, for a value the cache cannot keep, or while the cache
  // is cleared.
  FieldText own_text_[PointRecordShape::coordinate_fields] = {};
  FieldText zero_text_{};  // the text of +0
  // An open-addressed table of rendered fields, cleared when it is half full. A value is kept
  // within a few slots of its home or not at all, so no lookup probes far.
  std::unique_ptr<CachedField[]> cache_;
  std::uint32_t cache_mask_ = 0;
  double slots_per_unit_ = 0;  // 2 / spacing, or 0 to place fields by a hash of their pattern
  std::size_t cache_entries_ = 0;
};

namespace detail {

// The characters of a record of `shape` with `particle_values` in its last six fields and +0 in
// its coordinate fields, record end included: the format walk's, so that the two cannot drift.
std::string fixed_record_characters(PointRecordShape shape,
                                    std::span<const float, PointRecordShape::particle_fields> particle_values);

// The number of bits of a slot number for about `expected_records` records.
int slot_bits_for(std::int64_t expected_records);

// A slot for a bit pattern that has no spacing to place it by.
std::uint32_t mixed_bits(std::uint32_t bits);

}  // namespace detail

// Every member is defined here, so that each shape's renderer is compiled where
// with_significant_digits makes it: no list of the shapes is kept beside the one in
// point_record_shape.h. The per-record path is inline: a run makes up to hundreds of millions of
// records.

template <int SignificantDigits>
inline std::uint32_t PointRecordRenderer<SignificantDigits>::home_slot(float value, std::uint32_t bits) const {
  // Grid coordinates k spacings apart land 2k slots apart, so a row walks the table forwards
  // and the processor fetches its slots ahead. Two values that still share a home (truncation
  // toward zero, or no spacing) are told apart by probing. Values too far out for the
  // position to be formed, NaN and the infinities among them, are hashed.
  const double position = static_cast<double>(value) * slots_per_unit_;
  if (slots_per_unit_ > 0 && std::fabs(position) < 0x1p62) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(position)) & cache_mask_;
  }
  return hashed_slot(bits);
}

// Every slot holds the text of its own bit pattern, so whichever slot a lookup ends on with
// the pattern it seeks gives the right text: where values are placed decides only speed. The
// text of +0 is never taken from a slot: an empty slot holds it too, and is soon filled.
template <int SignificantDigits>
inline const char* PointRecordRenderer<SignificantDigits>::field(float value, std::uint32_t bits, int index) {
  if (bits == 0) return zero_text_.data();
  const CachedField& home = cache_[home_slot(value, bits)];
  if (home.bits == bits) return home.text.data();
  return probed_field(value, bits, index);
}

template <int SignificantDigits>
inline void PointRecordRenderer<SignificantDigits>::render(char* out, float x, float y, float z) {
  const auto x_bits = std::bit_cast<std::uint32_t>(x);
  const auto y_bits = std::bit_cast<std::uint32_t>(y);
  const auto z_bits = std::bit_cast<std::uint32_t>(z);
  if (x_bits != shown_bits_[0]) shown_text_[0] = field(x, x_bits, 0), shown_bits_[0] = x_bits;
  if (y_bits != shown_bits_[1]) shown_text_[1] = field(y, y_bits, 1), shown_bits_[1] = y_bits;
  if (z_bits != shown_bits_[2]) shown_text_[2] = field(z, z_bits, 2), shown_bits_[2] = z_bits;
  std::memcpy(out, record_.data(), record_size);
  std::memcpy(out + coordinate_offsets[0], shown_text_[0], field_width);
  std::memcpy(out + coordinate_offsets[1], shown_text_[1], field_width);
  std::memcpy(out + coordinate_offsets[2], shown_text_[2], field_width);
}

template <int SignificantDigits>
PointRecordRenderer<SignificantDigits>::PointRecordRenderer(
    std::span<const float, PointRecordShape::particle_fields> particle_values, std::int64_t expected_records,
    double spacing) {
  set_particle_values(particle_values);
  const std::size_t slots = std::size_t{1} << detail::slot_bits_for(expected_records);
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
  // The coordinate fields stay those of +0 here: render copies each record's own over them.
  const std::string record = detail::fixed_record_characters(shape, particle_values);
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
  return detail::mixed_bits(bits) & cache_mask_;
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

}  // namespace textio
