// Cutting a stream of text into blocks of whole lines, so that blocks can be read apart.
#pragma once

#include <cstddef>
#include <istream>
#include <vector>

namespace injplot {

// Whole lines of a file: each ends with a line feed, but the file's last line when
// `unterminated_end`. When `too_long`, the bytes are the start of a line longer than the
// longest line a source passes; nothing follows such a block.
struct TextBlock {
  std::vector<char> bytes;
  bool unterminated_end = false;
  bool too_long = false;
};

// Reads a stream block by block: about `block_size` bytes each, cut after the last line feed,
// the rest carried into the next block.
class BlockSource {
 public:
  BlockSource(std::istream& in, std::size_t block_size, std::size_t longest_line);

  // Fills `block` with the next lines (keeping its capacity). False when the stream holds no
  // more bytes. Throws std::ios_base::failure for a read error.
  bool next(TextBlock& block);

 private:
  std::istream& in_;
  std::size_t block_size_;
  std::size_t longest_line_;
  std::vector<char> carry_;  // the start of a line cut by the end of the last block
  bool finished_ = false;
};

}  // namespace injplot
