// Cutting the bytes of an input stream into records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/input/record_source.h"

namespace textio {

// Where a record cutter takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual platform::IoResult read_bytes(char* buffer, std::size_t size) = 0;
};

// The longest record a cutter takes, line end not counted. A record holds one value, perhaps
// with a comment after it, so no real parameter file or reply comes near it; an endless one (a
// device that never sends a line feed) ends here rather than when memory runs out. While a
// record is read, the read-ahead grows to at most about twice this and the record is copied
// once: some 200 MiB, which a 32-bit process can still have.
inline constexpr std::size_t longest_record = std::size_t{64} << 20;

// How many bytes each request asks for.
enum class RequestSize {
  block,     // files: read ahead in large blocks
  one_line,  // an interactive console delivers one typed line per request
  one_byte,  // redirected standard input: never take a byte past the line end
};

// Cuts records at line feeds (one carriage return before the line feed is dropped); a last
// line without a line feed is a record; a record of the single byte 0x1A is the end of file.
// A record longer than longest_record, or one the memory cannot hold, is record_too_long.
class RecordCutter : public RecordSource {
 public:
  RecordCutter(ByteSource& bytes, RequestSize request_size);

  ReadStatus next_record(std::string_view& record) override;

 private:
  // Moves more bytes into the read-ahead; false at the end of the input or on failure.
  bool fill(ReadStatus& status);

  ByteSource& bytes_;
  RequestSize request_size_;
  std::string read_ahead_;  // bytes taken from the source, not yet cut into records
  std::size_t read_ahead_start_ = 0;
  std::string record_;
  bool ended_ = false;
  int end_native_error_ = 0;  // the code with which the platform signalled the end, if any
};

}  // namespace textio
