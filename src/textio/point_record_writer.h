// Point records of the injection files at memory speed, each field rendered once per value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace textio {

struct Channel;

// A point record without its record end: "( ( ", nine 12-character fields each followed by
// a blank, ") )".
inline constexpr std::size_t point_record_length = 124;

// Writes point records whose last six fields are the same in every record. Those six are
// rendered once; the three coordinate fields are rendered once per distinct value and kept in
// a cache, because the coordinates of a grid repeat along its rows and columns.
class PointRecordWriter {
 public:
  // `particle_values` are the six fields after the coordinates (u, v, w, diameter,
  // temperature, mass flow). `expected_records` sizes the cache of coordinate fields: about
  // the square root of it distinct values recur. `spacing` is the distance between
  // neighbouring coordinates of the grid: the cache keeps neighbours in neighbouring slots, so
  // that a row's fields are looked up in the order they lie in memory. Any spacing gives the
  // same records; one that is not positive and finite only makes the lookups slower. A cache
  // that cannot be had ends the run with 41.
  PointRecordWriter(std::span<const float, 6> particle_values, std::int64_t expected_records, double spacing);
  ~PointRecordWriter();
  PointRecordWriter(const PointRecordWriter&) = delete;
  PointRecordWriter& operator=(const PointRecordWriter&) = delete;

  // Writes the record of (x, y, z) and the record end to `channel`: byte for byte what
  // write_formatted(channel, point_record_format(), {x, y, z, particle values}) writes, and
  // through the same channel rules (a disk file gathers it as one whole record, every other
  // channel is handed it at once). A refused write ends the run (47 read-only, 38 refused).
  void write(Channel& channel, float x, float y, float z);

  // The record of (x, y, z) and the record end in out[0 .. point_record_length + 1].
  void render(char* out, float x, float y, float z);

 private:
  struct CachedField {
    std::uint32_t bits;  // the value's bit pattern: -0 and each NaN payload have their own
    char text[12];
  };

  std::uint32_t home_slot(float value, std::uint32_t bits) const;
  const char* field(float value, std::uint32_t bits);
  const char* probed_field(float value, std::uint32_t bits);
  void clear_cache();

  // Every byte of a record but its coordinate fields. It is only ever read, so that copying it
  // never waits for stores still under way.
  char record_[point_record_length + 2];
  // The last value of each coordinate field and where its text is: rows and planes keep most
  // fields unchanged from one record to the next.
  std::uint32_t shown_bits_[3] = {};
  const char* shown_text_[3] = {};
  char kept_text_[3][12] = {};  // the shown texts while the cache is cleared
  char zero_text_[12] = {};      // the text of +0
  // An open-addressed table of rendered fields, cleared when it is half full.
  std::unique_ptr<CachedField[]> cache_;
  std::uint32_t cache_mask_ = 0;
  double slots_per_unit_ = 0;  // 2 / spacing, or 0 to place fields by a hash of their pattern
  std::size_t cache_entries_ = 0;
};

}  // namespace textio
