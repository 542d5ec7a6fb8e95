// Cutting a stream of text into blocks of whole lines, so that blocks can be read apart.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <utility>
#include <vector>

namespace injplot {

// Allocates bytes that are left as they are when a vector of them grows: a block is grown to be
// read into, and clearing it first would cost as much again as the read.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  using std::allocator<T>::allocator;
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Arguments>
  void construct(U* p, Arguments&&... arguments) {
    ::new (static_cast<void*>(p)) U(std::forward<Arguments>(arguments)...);
  }
};
using Bytes = std::vector<char, UninitialisedAllocator<char>>;

// Whole lines of a file: each ends with a line feed, but the file's last line when
// `unterminated_end`. When `too_long`, the bytes are the start of a line longer than the
// longest line a source passes; nothing follows such a block.
struct TextBlock {
  Bytes bytes;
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
  Bytes carry_;  // the start of a line cut by the end of the last block
  bool finished_ = false;
};

}  // namespace injplot
