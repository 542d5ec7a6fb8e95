// Support for the free-form reader tests: records held in memory and the helpers the tables share.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textio/input/read_status.h"
#include "textio/input/record_source.h"

namespace textio::test_support {

// Records held in memory, then the status `at_end` for every request beyond them. Each record
// lives in a fresh buffer that is scribbled over and freed at the next request, so a reader
// that keeps a record past the next request reads garbage (or trips the address sanitizer).
class MemoryRecords : public RecordSource {
 public:
  explicit MemoryRecords(std::vector<std::string> records, ReadStatus at_end = {ReadFailure::end_of_file, 0})
      : records_(std::move(records)), at_end_(at_end) {}

  ReadStatus next_record(std::string_view& record) override {
    if (buffer_) std::fill_n(buffer_.get(), buffer_size_, '~');
    buffer_.reset();
    if (taken_ == records_.size()) return at_end_;
    const std::string& next = records_[taken_++];
    buffer_size_ = next.size();
    buffer_ = std::make_unique<char[]>(buffer_size_);  // exactly the record: a read past it trips the sanitizer
    std::copy(next.begin(), next.end(), buffer_.get());
    record = std::string_view(buffer_.get(), buffer_size_);
    return read_ok;
  }

  std::size_t records_taken() const { return taken_; }

 private:
  std::vector<std::string> records_;
  ReadStatus at_end_;
  std::size_t taken_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_ = 0;
};

using Records = std::vector<std::string>;

// The outcomes as the tables name them.
inline constexpr ReadFailure ok = ReadFailure::none;
inline constexpr ReadFailure eof = ReadFailure::end_of_file;
inline constexpr ReadFailure syntax = ReadFailure::syntax;
inline constexpr ReadFailure conversion = ReadFailure::conversion;
inline constexpr ReadFailure refused = ReadFailure::refused;
inline constexpr ReadFailure too_long = ReadFailure::record_too_long;

// What an item holds before the statement, so that "keeps its value" is visible.
inline constexpr std::int32_t untouched_integer = 777;
inline constexpr float untouched_real = 7.0f;
inline constexpr char untouched_text = '#';

constexpr std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
inline constexpr std::uint32_t untouched_real_bits = bits(untouched_real);

inline std::string describe(const Records& records) {
  std::string text;
  for (const std::string& record : records) text += "<" + record + ">";
  return text;
}

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

inline std::string padded(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

}  // namespace textio::test_support
