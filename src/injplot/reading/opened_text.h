// A file of records opened for reading, its first lines read, so that its format can be told.
#pragma once

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "injplot/reading/text_blocks.h"

namespace injplot {

// The file opened, and its first block that holds more than blanks (the blank lines before it
// counted and dropped), so that a pipe is read only once however its format is found.
struct OpenedText {
  std::string name;
  std::unique_ptr<std::ifstream> in;
  std::unique_ptr<BlockSource> source;
  TextBlock first;              // empty for a file of blanks only
  std::size_t blank_lines = 0;  // the lines dropped before `first`
  bool first_taken = false;     // `first` has been handed on
  std::size_t longest_line = 0;

  // The next block: `first`, then the source's. Throws InputError for a read error.
  bool next(TextBlock& block);
};

// Opens the file named `name`, telling a missing file, a directory and a file that cannot be
// opened apart. Throws InputError.
OpenedText open_text(const std::string& name, std::size_t block_size, std::size_t longest_line);

// The first line of `text` that holds more than blanks, without its line end and a UTF-8
// byte-order mark, and with its leading blanks removed; empty when there is none.
std::string_view first_filled_line(std::string_view text);

// Hands out the lines of an opened file one at a time, for a header, so that a header longer than
// a block is read whole; what is left after the header is given back as the body's first block.
class LineCursor {
 public:
  explicit LineCursor(OpenedText& file) : file_(file) {}
  // The next line without its line feed; false at the end of the file. The view lasts until the
  // next call. A line longer than the file's longest line throws InputError.
  bool next(std::string_view& line);
  // Puts the last line back, to be given again by next() or by rest().
  void put_back() {
    at_ = last_start_;
    --lines_;
  }
  std::size_t lines() const { return lines_; }  // given so far, the dropped blank ones included
  // Gives what the cursor holds beyond the lines taken; false when it holds nothing.
  bool rest(TextBlock& block);

 private:
  OpenedText& file_;
  TextBlock held_;
  std::size_t at_ = 0;
  std::size_t last_start_ = 0;
  bool started_ = false;
  std::size_t lines_ = 0;
};

}  // namespace injplot
