// Cutting input bytes into records.
#include "textio/input/record_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace textio {
namespace {

// Delivers a byte string in requests; once its bytes are spent it can fail, or signal the end
// as a failed read.
class StringBytes : public ByteSource {
 public:
  explicit StringBytes(std::string bytes, int fail_with = 0, int end_with = 0)
      : bytes_(std::move(bytes)), fail_with_(fail_with), end_with_(end_with) {}

  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    platform::IoResult result;
    ++requests;
    largest_request = std::max(largest_request, size);
    if (position_ == bytes_.size() && fail_with_ != 0) {
      result.native_error = fail_with_;
      return result;
    }
    result.bytes = std::min(size, bytes_.size() - position_);
    std::copy_n(bytes_.data() + position_, result.bytes, buffer);
    position_ += result.bytes;
    result.end_of_file = result.bytes == 0;
    if (result.end_of_file) result.native_error = end_with_;
    return result;
  }

  std::size_t consumed() const { return position_; }
  int requests = 0;
  std::size_t largest_request = 0;

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  int fail_with_;
  int end_with_;
};

// All records up to the first failure, and that failure.
std::pair<std::vector<std::string>, ReadFailure> cut(const std::string& bytes, RequestSize size = RequestSize::block) {
  StringBytes source(bytes);
  RecordCutter cutter(source, size);
  std::vector<std::string> records;
  std::string_view record;
  for (;;) {
    ReadStatus status = cutter.next_record(record);
    if (!status.ok()) return {records, status.failure};
    records.emplace_back(record);
  }
}

TEST(RecordCutter, LineEnds) {
  using Records = std::vector<std::string>;
  const struct {
    std::string bytes;
    Records records;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},  // only the one carriage return before the line feed is dropped
      {"a\rb\n", {"a\rb"}},  // a lone carriage return is an ordinary character
      {"last", {"last"}},    // a last line without a line feed is a record
      {"\n\n", {"", ""}},
      {"a\n\x1a\nb\n", {"a"}},  // the single byte 0x1A is the end of file
      {"a\n\x1a\r\nb\n", {"a"}},
      {"\x1a"
       "x\n",
       {"\x1a"
        "x"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    for (RequestSize size : {RequestSize::block, RequestSize::one_byte, RequestSize::one_line}) {
      auto [records, error] = cut(c.bytes, size);
      EXPECT_EQ(records, c.records) << testing::PrintToString(c.bytes);
      EXPECT_EQ(error, ReadFailure::end_of_file);
    }
  }
}

TEST(RecordCutter, LongRecordsAcrossBlocks) {
  const std::string long_line(200000, 'x');
  auto [records, error] = cut(long_line + "\n" + long_line);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], long_line);
  EXPECT_EQ(records[1], long_line);
}

// Delivers `length` bytes of 'x' followed by `tail`, without holding them: records as long as
// the longest a cutter takes. With no tail given it never ends, as /dev/zero does not.
class LongRecordBytes : public ByteSource {
 public:
  explicit LongRecordBytes(std::size_t length, std::string tail = "", bool endless = false)
      : length_(length), tail_(std::move(tail)), endless_(endless) {}

  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    platform::IoResult result;
    const std::size_t filler = endless_ ? size : std::min(size, length_ - std::min(length_, delivered));
    std::memset(buffer, 'x', filler);
    result.bytes = filler;
    while (result.bytes < size && !endless_ && delivered + result.bytes < length_ + tail_.size()) {
      buffer[result.bytes] = tail_[delivered + result.bytes - length_];
      ++result.bytes;
    }
    delivered += result.bytes;
    result.end_of_file = result.bytes == 0;
    return result;
  }

  std::size_t delivered = 0;

 private:
  std::size_t length_;
  std::string tail_;
  bool endless_;
};

TEST(RecordCutter, RecordsEndAtTheLongestTaken) {
  const struct {
    const char* name;
    std::size_t length;
    std::string tail;
    ReadFailure failure;
  } cases[] = {
      {"the longest, with its line end", longest_record, "\r\n", ReadFailure::none},
      {"the longest, the last line of the input", longest_record, "", ReadFailure::none},
      {"one byte more", longest_record + 1, "\n", ReadFailure::record_too_long},
      {"one byte more, its carriage return not the line end's", longest_record, "\r", ReadFailure::record_too_long},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LongRecordBytes source(c.length, c.tail);
    RecordCutter cutter(source, RequestSize::block);
    std::string_view record;
    const ReadStatus status = cutter.next_record(record);
    EXPECT_EQ(status.failure, c.failure);
    if (status.ok()) {
      EXPECT_EQ(record.size(), longest_record);
    }
  }
}

TEST(RecordCutter, EndlessRecordEndsOnceItIsTooLong) {
  LongRecordBytes source(0, "", true);
  RecordCutter cutter(source, RequestSize::block);
  std::string_view record;
  EXPECT_EQ(cutter.next_record(record).failure, ReadFailure::record_too_long);
  // Taken in blocks of 64 KiB: no more than one block past the longest record.
  EXPECT_LE(source.delivered, longest_record + 1 + (64u << 10));
}

TEST(RecordCutter, OneByteRequestsNeverTakeMoreThanTheLine) {
  StringBytes source("name\nrest of input");
  RecordCutter cutter(source, RequestSize::one_byte);
  std::string_view record;
  ASSERT_TRUE(cutter.next_record(record).ok());
  EXPECT_EQ(record, "name");
  EXPECT_EQ(source.consumed(), 5u);
  EXPECT_EQ(source.largest_request, 1u);
}

TEST(RecordCutter, FailedRequestIsAReadError) {
  StringBytes source("a\n", 5);
  RecordCutter cutter(source, RequestSize::block);
  std::string_view record;
  ASSERT_TRUE(cutter.next_record(record).ok());
  const ReadStatus status = cutter.next_record(record);
  EXPECT_EQ(status.failure, ReadFailure::refused);
  EXPECT_EQ(status.native_error, 5);
}

TEST(RecordCutter, EndSignalledAsAFailedReadKeepsItsCode) {
  // A pipe closed by its writer may end the input with a code, which the report shows.
  StringBytes source("last", 0, 109);
  RecordCutter cutter(source, RequestSize::one_byte);
  std::string_view record;
  ASSERT_TRUE(cutter.next_record(record).ok());
  EXPECT_EQ(record, "last");
  const ReadStatus status = cutter.next_record(record);
  EXPECT_EQ(status.failure, ReadFailure::end_of_file);
  EXPECT_EQ(status.native_error, 109);
}

}  // namespace
}  // namespace textio
