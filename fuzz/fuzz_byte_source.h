// A byte source over fuzz input that delivers it as a file, a pipe or a console would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "textio/input/record_cutter.h"

namespace fuzz {

// How the input ends once its bytes are delivered.
enum class InputEnding {
  empty_read,        // a request that delivers no byte
  end_of_file_code,  // a request that fails with the platform's end-of-file condition
  refusal,           // a request that the platform refuses: the input cannot be read further
};

// What a refusal and an end-of-file condition carry, so that the reader can be seen to pass
// them on unchanged.
inline constexpr int refusal_code = 5;
inline constexpr int end_of_file_code = 38;

class FuzzByteSource : public textio::ByteSource {
 public:
  // `largest_delivery` bounds every request's bytes (short reads); `line_per_request` delivers
  // at most up to the next line feed, as an interactive console hands over one typed line.
  FuzzByteSource(std::string_view bytes, std::size_t largest_delivery, bool line_per_request, InputEnding ending,
                 bool one_byte_requests)
      : bytes_(bytes),
        largest_delivery_(largest_delivery),
        line_per_request_(line_per_request),
        ending_(ending),
        one_byte_requests_(one_byte_requests) {}

  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    require(!one_byte_requests_ || size == 1, "redirected console input asked for more than one byte");
    require(size > 0, "a read request for no bytes");
    // A console that has signalled its end would wait for more typing: one end is final.
    require(!ended_, "the cutter read again after the input had ended");
    std::size_t count = std::min({size, largest_delivery_, bytes_.size() - delivered_});
    if (line_per_request_) {
      const std::size_t line_feed = bytes_.find('\n', delivered_);
      if (line_feed != std::string_view::npos) count = std::min(count, line_feed + 1 - delivered_);
    }
    if (count == 0) {
      ended_ = true;
      switch (ending_) {
        case InputEnding::empty_read: return platform::IoResult{0, 0, true};
        case InputEnding::end_of_file_code: return platform::IoResult{0, end_of_file_code, true};
        case InputEnding::refusal: return platform::IoResult{0, refusal_code, false};
      }
    }
    std::memcpy(buffer, bytes_.data() + delivered_, count);
    delivered_ += count;
    return platform::IoResult{count, 0, false};
  }

  // How many bytes the cutter has taken so far.
  std::size_t delivered() const { return delivered_; }
  // True once a request has met the end of the input.
  bool ended() const { return ended_; }

 private:
  std::string_view bytes_;
  std::size_t largest_delivery_;
  bool line_per_request_;
  InputEnding ending_;
  bool one_byte_requests_;
  std::size_t delivered_ = 0;
  bool ended_ = false;
};

}  // namespace fuzz
