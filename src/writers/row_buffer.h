// Rows gathered in memory and handed to a sink in large pieces, with the small copies that
// assembling a row takes done at a fixed size: a row is a dozen texts of varying length, and a
// copy of varying length costs more than the row's arithmetic.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "pipeline/byte_sink.h"

namespace writers {

// A text of at most 48 bytes kept so that its first 16 can always be read.
struct ShortText {
  std::array<char, 48> bytes{};
  std::size_t size = 0;

  void assign(std::string_view text) {
    size = std::min(text.size(), bytes.size());
    std::memcpy(bytes.data(), text.data(), size);
  }
  std::string_view view() const { return {bytes.data(), size}; }
};

// A text of any length kept with 16 readable bytes beyond its end.
class PaddedText {
 public:
  explicit PaddedText(std::string_view text) : size_(text.size()), bytes_(text.size() + 16, '\0') {
    std::copy(text.begin(), text.end(), bytes_.begin());
  }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::size_t size_;
  std::vector<char> bytes_;
};

// `text` at `at`; the source must have 16 readable bytes (a ColumnTexts text, a ShortText, a PaddedText) and
// the destination 16 bytes of room beyond the text. Returns the end of the text.
inline char* append_text(char* at, std::string_view text) {
  if (text.size() <= 16) {
    std::memcpy(at, text.data(), 16);
  } else {
    std::memcpy(at, text.data(), text.size());
  }
  return at + text.size();
}

// A few characters at `at`, one by one; returns their end.
inline char* append_chars(char* at, std::string_view characters) {
  for (const char c : characters) *at++ = c;
  return at;
}

class RowBuffer {
 public:
  // Rows of at most `longest_row` bytes, append_text's 16 bytes beyond the end included.
  RowBuffer(pipeline::ByteSink& sink, std::size_t longest_row)
      : sink_(sink), capacity_(std::max(std::size_t{1} << 16, 4 * longest_row)), bytes_(new char[capacity_]) {}

  // Room for a row of at most `size` bytes (at most the longest row): the buffer is handed over
  // first when it would not fit.
  char* room(std::size_t size) {
    if (used_ + size > capacity_) flush();
    return bytes_.get() + used_;
  }
  void commit(std::size_t size) { used_ += size; }

  // The row of `size` bytes just committed, `copies` more times.
  void repeat_last(std::size_t size, long long copies) {
    if (copies <= 0) return;
    scratch_.assign(bytes_.get() + used_ - size, bytes_.get() + used_);
    for (; copies > 0; --copies) {
      std::memcpy(room(size), scratch_.data(), size);
      commit(size);
    }
  }

  void flush() {
    if (used_ > 0) sink_.write({bytes_.get(), used_});
    used_ = 0;
  }

 private:
  pipeline::ByteSink& sink_;
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
  std::vector<char> scratch_;  // a repeated row, which a hand-over may move out of the buffer
};

}  // namespace writers
