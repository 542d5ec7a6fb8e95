// Point records of the injection files rendered at memory speed, each field once per value.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "textio/format/number_fields.h"
#include "textio/format/record_end.h"

namespace textio {

// A point record without its record end: "( ( ", nine 12-character fields each followed by
// a blank, ") )".
inline constexpr std::size_t point_record_length = 124;
inline constexpr std::size_t point_record_with_end = point_record_length + record_end.size();

// Renders point records whose last six fields are the same in every record. Those six are
// rendered once; the three coordinate fields are rendered once per distinct value and kept in
// a cache, because the coordinates of a grid repeat along its rows and columns.
class PointRecordRenderer {
 public:
  // `particle_values` are the six fields after the coordinates (u, v, w, diameter,
  // temperature, mass flow). `expected_records` sizes the cache of coordinate fields: about
  // the square root of it distinct values recur. `spacing` is the distance between
  // neighbouring coordinates of the grid: the cache keeps neighbours in neighbouring slots, so
  // that a row's fields are looked up in the order they lie in memory. Any spacing gives the
  // same records; one that is not positive and finite only makes the lookups slower. Throws
  // std::bad_alloc when its cache cannot be had.
  PointRecordRenderer(std::span<const float, 6> particle_values, std::int64_t expected_records, double spacing);
  ~PointRecordRenderer();
  PointRecordRenderer(const PointRecordRenderer&) = delete;
  PointRecordRenderer& operator=(const PointRecordRenderer&) = delete;

  // The record of (x, y, z) and the record end in out[0 .. point_record_with_end - 1]: byte
  // for byte what format_record(point_record_format(), {x, y, z, particle values}) followed
  // by the record end gives.
  void render(char* out, float x, float y, float z);

 private:
  struct CachedField {
    std::uint32_t bits;  // the value's bit pattern: -0 and each NaN payload have their own
    char text[12];
  };

  // Where the three coordinate fields stand: behind "( ( ", each field followed by a blank.
  static constexpr std::size_t coordinate_offsets[3] = {4, 4 + 13, 4 + 2 * 13};

  std::uint32_t home_slot(float value, std::uint32_t bits) const;
  std::uint32_t hashed_slot(std::uint32_t bits) const;
  const char* field(float value, std::uint32_t bits, int index);
  const char* probed_field(float value, std::uint32_t bits, int index);
  void clear_cache();

  // Every byte of a record but its coordinate fields. It is only ever read, so that copying it
  // never waits for stores still under way.
  char record_[point_record_with_end];
  // The last value of each coordinate field and where its text is: rows and planes keep most
  // fields unchanged from one record to the next.
  std::uint32_t shown_bits_[3] = {};
  const char* shown_text_[3] = {};
  // Each field's own copy of its text, for a value the cache cannot keep, or while the cache
  // is cleared.
  char own_text_[3][12] = {};
  char zero_text_[12] = {};  // the text of +0
  // An open-addressed table of rendered fields, cleared when it is half full. A value is kept
  // within a few slots of its home or not at all, so no lookup probes far.
  std::unique_ptr<CachedField[]> cache_;
  std::uint32_t cache_mask_ = 0;
  double slots_per_unit_ = 0;  // 2 / spacing, or 0 to place fields by a hash of their pattern
  std::size_t cache_entries_ = 0;
};

// The per-record path is inline: a run makes up to hundreds of millions of records.

inline std::uint32_t PointRecordRenderer::home_slot(float value, std::uint32_t bits) const {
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
inline const char* PointRecordRenderer::field(float value, std::uint32_t bits, int index) {
  if (bits == 0) return zero_text_;
  const CachedField& home = cache_[home_slot(value, bits)];
  if (home.bits == bits) return home.text;
  return probed_field(value, bits, index);
}

inline void PointRecordRenderer::render(char* out, float x, float y, float z) {
  const auto x_bits = std::bit_cast<std::uint32_t>(x);
  const auto y_bits = std::bit_cast<std::uint32_t>(y);
  const auto z_bits = std::bit_cast<std::uint32_t>(z);
  if (x_bits != shown_bits_[0]) shown_text_[0] = field(x, x_bits, 0), shown_bits_[0] = x_bits;
  if (y_bits != shown_bits_[1]) shown_text_[1] = field(y, y_bits, 1), shown_bits_[1] = y_bits;
  if (z_bits != shown_bits_[2]) shown_text_[2] = field(z, z_bits, 2), shown_bits_[2] = z_bits;
  std::memcpy(out, record_, point_record_with_end);
  std::memcpy(out + coordinate_offsets[0], shown_text_[0], point_field_width);
  std::memcpy(out + coordinate_offsets[1], shown_text_[1], point_field_width);
  std::memcpy(out + coordinate_offsets[2], shown_text_[2], point_field_width);
}
}  // namespace textio
