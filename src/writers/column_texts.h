// The texts of one column of a table, each distinct value rendered once: positions repeat along
// the lines of a grid and over the size classes of a point, most other fields per injector or
// per class.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "writers/number_text.h"

namespace writers {

enum class NumberStyle {
  e_notation,  // write_e_notation
  csv,         // write_csv_number
};

class ColumnTexts {
 public:
  // A table of 2^slot_bits texts; `digits` as write_e_notation and write_csv_number take them.
  ColumnTexts(NumberStyle style, int digits, int slot_bits);

  // The text of `value`, valid until the next call.
  std::string_view text(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (bits != shown_bits_ || shown_ == nullptr) {
      const Slot& home = slots_[home_of(bits)];
      shown_ = home.bits == bits && home.length != 0 ? &home : &slot_of(value, bits);
      shown_bits_ = bits;
    }
    return {shown_->text, shown_->length};
  }

 private:
  struct Slot {
    std::uint32_t bits;
    std::uint8_t length;  // 0: empty
    char text[27];
  };
  static_assert(longest_number_text <= 32 && sizeof(Slot) == 32);
  static constexpr int longest_probe = 4;

  // Fibonacci hashing: neighbouring values of a grid line land far apart, so that a line's
  // values seldom compete for a slot.
  std::uint32_t home_of(std::uint32_t bits) const { return (bits * 0x9e3779b1u) >> shift_; }
  const Slot& slot_of(float value, std::uint32_t bits);

  NumberStyle style_;
  int digits_;
  int shift_;
  std::uint32_t mask_;
  std::unique_ptr<Slot[]> slots_;
  std::uint32_t shown_bits_ = 0;
  const Slot* shown_ = nullptr;
};

}  // namespace writers
