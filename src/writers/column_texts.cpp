// Keeps the rendered texts of a column's values in a small open-addressed table.
#include "writers/column_texts.h"

namespace writers {

ColumnTexts::ColumnTexts(NumberStyle style, int digits, int slot_bits)
    : style_(style),
      digits_(digits),
      shift_(32 - slot_bits),
      mask_((std::uint32_t{1} << slot_bits) - 1),
      slots_(new Slot[std::size_t{1} << slot_bits]()) {}

const ColumnTexts::Slot& ColumnTexts::slot_of(float value, std::uint32_t bits) {
  // A value is sought a few slots from its home; when all of them hold others, the home is
  // rendered afresh.
  const std::uint32_t home = home_of(bits);
  Slot* free_slot = nullptr;
  for (std::uint32_t probe = 0; probe < longest_probe; ++probe) {
    Slot& slot = slots_[(home + probe) & mask_];
    if (slot.length == 0) {
      free_slot = &slot;
      break;
    }
    if (slot.bits == bits) return slot;
  }
  Slot& slot = free_slot != nullptr ? *free_slot : slots_[home & mask_];
  char text[longest_number_text];
  const std::size_t length =
      style_ == NumberStyle::csv ? write_csv_number(text, value, digits_) : write_e_notation(text, value, digits_);
  slot.bits = bits;
  slot.length = static_cast<std::uint8_t>(length);
  std::memcpy(slot.text, text, length);
  return slot;
}

}  // namespace writers
