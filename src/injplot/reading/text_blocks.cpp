// Cutting a stream of text into blocks of whole lines, so that blocks can be read apart.
#include "injplot/reading/text_blocks.h"

#include <algorithm>
#include <cstring>
#include <ios>

namespace injplot {

BlockSource::BlockSource(std::istream& in, std::size_t block_size, std::size_t longest_line)
    : in_(in), block_size_(block_size), longest_line_(longest_line) {}

bool BlockSource::next(TextBlock& block) {
  block.bytes.assign(carry_.begin(), carry_.end());
  block.unterminated_end = false;
  block.too_long = false;
  carry_.clear();
  if (finished_) return false;
  for (;;) {
    // Read behind what the block holds; only the new bytes can hold the first line feed.
    const std::size_t held = block.bytes.size();
    block.bytes.resize(held + block_size_);
    in_.read(block.bytes.data() + held, static_cast<std::streamsize>(block_size_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    block.bytes.resize(held + got);
    if (in_.bad()) throw std::ios_base::failure("read error");
    const bool at_end = got < block_size_;

    const auto last_line_feed =
        std::find(block.bytes.rbegin(), block.bytes.rbegin() + static_cast<std::ptrdiff_t>(got), '\n');
    if (last_line_feed != block.bytes.rbegin() + static_cast<std::ptrdiff_t>(got)) {
      const auto cut = static_cast<std::size_t>(block.bytes.rend() - last_line_feed);  // just after the line feed
      carry_.assign(block.bytes.begin() + static_cast<std::ptrdiff_t>(cut), block.bytes.end());
      block.bytes.resize(cut);
      if (at_end && carry_.empty()) finished_ = true;
      if (at_end && !carry_.empty()) {
        // The last line has no line feed: it goes with this block, marked as such.
        block.bytes.insert(block.bytes.end(), carry_.begin(), carry_.end());
        carry_.clear();
        block.unterminated_end = true;
        finished_ = true;
      }
      return true;
    }
    if (at_end) {
      finished_ = true;
      if (block.bytes.empty()) return false;
      block.unterminated_end = true;
      return true;
    }
    if (block.bytes.size() >= longest_line_) {
      block.too_long = true;
      finished_ = true;
      return true;
    }
  }
}

}  // namespace injplot
