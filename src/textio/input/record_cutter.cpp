// Cutting the bytes of an input stream into records.
#include "textio/input/record_cutter.h"

#include <cstring>
#include <new>

namespace textio {
namespace {

// Turns the chunks a byte source delivers into single records. next_record searches the read-ahead
// for a line feed and has fill append bytes until one turns up or the input ends, then copies the
// line into record_ and moves read_ahead_start_ past it. Once ended_ is set, the source is not
// asked again.
constexpr std::size_t block_size = std::size_t{64} * 1024;
constexpr std::size_t line_request_size = 4096;

}  // namespace

RecordCutter::RecordCutter(ByteSource& bytes, RequestSize request_size) : bytes_(bytes), request_size_(request_size) {}

bool RecordCutter::fill(ReadStatus& status) {
  // The status stays ok at the end of the input, which is how next_record tells an end from a
  // failure.
  if (ended_) return false;
  std::size_t want = request_size_ == RequestSize::block      ? block_size
                     : request_size_ == RequestSize::one_line ? line_request_size
                                                              : 1;
  // Dropping the bytes already cut and growing the string can both move the data, so next_record
  // forms its view anew after each call.
  if (read_ahead_start_ > 0) {
    read_ahead_.erase(0, read_ahead_start_);
    read_ahead_start_ = 0;
  }
  std::size_t old_size = read_ahead_.size();
  try {
    read_ahead_.resize(old_size + want);
  } catch (const std::bad_alloc&) {
    status = ReadStatus{ReadFailure::record_too_long, 0};
    return false;
  }
  platform::IoResult got = bytes_.read_bytes(read_ahead_.data() + old_size, want);
  read_ahead_.resize(old_size + got.bytes);
  if (got.failed()) {
    status = ReadStatus{ReadFailure::refused, got.native_error};
    ended_ = true;
    return false;
  }
  if (got.bytes == 0) {
    ended_ = true;
    end_native_error_ = got.native_error;
    return false;
  }
  return true;
}

ReadStatus RecordCutter::next_record(std::string_view& record) {
  std::size_t scanned = 0;
  for (;;) {
    std::string_view pending(read_ahead_.data() + read_ahead_start_, read_ahead_.size() - read_ahead_start_);
    std::size_t line_feed = pending.find('\n', scanned);
    bool complete = line_feed != std::string_view::npos;
    if (!complete) {
      // One byte more than the longest record: a carriage return that the line end drops.
      if (pending.size() > longest_record + 1) return ReadStatus{ReadFailure::record_too_long, 0};
      // Counted from the start of the record, so it still holds after fill has shifted the bytes,
      // and no byte is searched twice.
      scanned = pending.size();
      ReadStatus status;
      if (fill(status)) continue;
      if (!status.ok()) return status;
      // The input has ended: what is left, if anything, is the last record.
      pending = std::string_view(read_ahead_.data() + read_ahead_start_, read_ahead_.size() - read_ahead_start_);
      if (pending.empty()) return ReadStatus{ReadFailure::end_of_file, end_native_error_};
      line_feed = pending.size();
    }
    std::size_t length = line_feed;
    // A last line "ab\r" without a line feed keeps its carriage return; "ab\r\r\n" loses just one.
    if (complete && length > 0 && pending[length - 1] == '\r') --length;
    if (length > longest_record) return ReadStatus{ReadFailure::record_too_long, 0};
    try {
      record_.assign(pending.data(), length);
    } catch (const std::bad_alloc&) {
      return ReadStatus{ReadFailure::record_too_long, 0};
    }
    // With "ab\r\ncd" the first record has length 2 but the start moves by 4; "cd" has no line
    // feed to skip.
    read_ahead_start_ += complete ? line_feed + 1 : line_feed;
    if (record_.size() == 1 && record_[0] == '\x1a') {
      ended_ = true;
      read_ahead_.clear();
      read_ahead_start_ = 0;
      return ReadStatus{ReadFailure::end_of_file, 0};
    }
    record = record_;
    return read_ok;
  }
}

}  // namespace textio
