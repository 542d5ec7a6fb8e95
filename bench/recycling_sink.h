// A sink for the benchmarks that fills one buffer of an output file's part size over and
// over: rendering alone, no output.
#pragma once

#include <cstddef>
#include <memory>

#include "pipeline/byte_sink.h"

namespace bench {

class RecyclingSink : public pipeline::ByteSink {
 public:
  RecyclingSink() : bytes_(new char[capacity]) {}
  char* room(std::size_t size) override {
    if (used_ + size > capacity) used_ = 0;
    return bytes_.get() + used_;
  }
  void commit(std::size_t size) override { used_ += size; }
  const char* bytes() const { return bytes_.get(); }

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 20;
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
};

}  // namespace bench
