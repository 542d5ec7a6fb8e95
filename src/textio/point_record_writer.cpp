// Point records of the injection files at memory speed, each field rendered once per value.
#include "textio/point_record_writer.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "textio/channel.h"
#include "textio/fatal_report.h"
#include "textio/number_fields.h"
#include "textio/record_format.h"

namespace textio {
namespace {

constexpr std::size_t record_with_end = point_record_length + record_end.size();
// Where the three coordinate fields stand: behind "( ( ", each field followed by a blank.
constexpr std::size_t coordinate_offsets[3] = {4, 4 + 13, 4 + 2 * 13};

constexpr int fewest_slot_bits = 10;
constexpr int most_slot_bits = 18;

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

PointRecordWriter::PointRecordWriter(std::span<const float, 6> particle_values, std::int64_t expected_records,
                                     double spacing) {
  // The fixed characters come from the record format itself, so that they cannot drift from
  // write_formatted's. The coordinate fields start as those of +0, which shown_bits_ says.
  std::array<float, 9> values{};
  for (std::size_t i = 0; i < particle_values.size(); ++i) values[3 + i] = particle_values[i];
  std::string record;
  try {
    record = format_record(point_record_format(), values);
  } catch (const std::bad_alloc&) {
    report_out_of_memory();
  }
  record.append(record_end);
  std::memcpy(record_, record.data(), sizeof record_);

  const std::size_t slots = std::size_t{1} << slot_bits_for(expected_records);
  cache_.reset(new (std::nothrow) CachedField[slots]);
  if (!cache_) report_out_of_memory();
  cache_mask_ = static_cast<std::uint32_t>(slots - 1);
  render_exponent_field_into(zero_text_, 0.0f);
  for (int i = 0; i < 3; ++i) shown_text_[i] = zero_text_;
  clear_cache();
  // Two slots per spacing: single-precision rounding moves a coordinate by a small part of a
  // spacing, which could give two neighbours one home slot were there only one per spacing.
  const double slots_per_unit = 2.0 / spacing;
  if (spacing > 0 && std::isfinite(slots_per_unit)) slots_per_unit_ = slots_per_unit;
}

PointRecordWriter::~PointRecordWriter() = default;

void PointRecordWriter::clear_cache() {
  // An empty slot holds the pattern of +0, which is never looked up in the table. A probe
  // stops at the first slot that holds its pattern or is empty, so no pattern is ever stored
  // behind an empty slot of its probe sequence.
  CachedField empty{};
  render_exponent_field_into(empty.text, 0.0f);
  for (int i = 0; i < 3; ++i) {
    // A shown text may stand in a slot about to be cleared: keep a copy.
    if (shown_text_[i] == zero_text_ || shown_text_[i] == kept_text_[i]) continue;
    std::memcpy(kept_text_[i], shown_text_[i], point_field_width);
    shown_text_[i] = kept_text_[i];
  }
  for (std::uint32_t i = 0; i <= cache_mask_; ++i) cache_[i] = empty;
  cache_entries_ = 0;
}

std::uint32_t PointRecordWriter::home_slot(float value, std::uint32_t bits) const {
  // Grid coordinates k spacings apart land 2k slots apart, so a row walks the table forwards
  // and the processor fetches its slots ahead. Two values that still share a home (truncation
  // toward zero, or no spacing) are told apart by probing. Values too far out for the
  // position to be formed, NaN and the infinities among them, are hashed.
  const double position = static_cast<double>(value) * slots_per_unit_;
  if (slots_per_unit_ > 0 && std::fabs(position) < 0x1p62) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(position)) & cache_mask_;
  }
  return mixed(bits) & cache_mask_;
}

// Every slot holds the text of its own bit pattern, so whichever slot a lookup ends on with
// the pattern it seeks gives the right text: where values are placed decides only speed. The
// text of +0 is never taken from a slot: an empty slot holds it too, and is soon filled.
inline const char* PointRecordWriter::field(float value, std::uint32_t bits) {
  if (bits == 0) return zero_text_;
  const CachedField& home = cache_[home_slot(value, bits)];
  if (home.bits == bits) return home.text;
  return probed_field(value, bits);
}

const char* PointRecordWriter::probed_field(float value, std::uint32_t bits) {
  std::uint32_t at = home_slot(value, bits);
  while (cache_[at].bits != bits && cache_[at].bits != 0) at = (at + 1) & cache_mask_;
  CachedField& slot = cache_[at];
  if (slot.bits != bits) {
    // Values that are not a grid's may all differ: start afresh rather than fill up, which
    // also leaves an empty slot to end every probe.
    if (2 * cache_entries_ >= cache_mask_) {
      clear_cache();
      return probed_field(value, bits);
    }
    slot.bits = bits;
    render_exponent_field_into(slot.text, value);
    ++cache_entries_;
  }
  return slot.text;
}

void PointRecordWriter::render(char* out, float x, float y, float z) {
  // Written out per field rather than in a loop, so that the values stay in registers.
  const auto x_bits = std::bit_cast<std::uint32_t>(x);
  const auto y_bits = std::bit_cast<std::uint32_t>(y);
  const auto z_bits = std::bit_cast<std::uint32_t>(z);
  if (x_bits != shown_bits_[0]) shown_text_[0] = field(x, x_bits), shown_bits_[0] = x_bits;
  if (y_bits != shown_bits_[1]) shown_text_[1] = field(y, y_bits), shown_bits_[1] = y_bits;
  if (z_bits != shown_bits_[2]) shown_text_[2] = field(z, z_bits), shown_bits_[2] = z_bits;
  std::memcpy(out, record_, record_with_end);
  std::memcpy(out + coordinate_offsets[0], shown_text_[0], point_field_width);
  std::memcpy(out + coordinate_offsets[1], shown_text_[1], point_field_width);
  std::memcpy(out + coordinate_offsets[2], shown_text_[2], point_field_width);
}

void PointRecordWriter::write(Channel& channel, float x, float y, float z) {
  if (char* room = gathered_room(channel, record_with_end)) {
    render(room, x, y, z);
    commit_record(channel, record_with_end);
    return;
  }
  char record[record_with_end];
  render(record, x, y, z);
  write_record(channel, std::string_view(record, point_record_length));
}

}  // namespace textio
