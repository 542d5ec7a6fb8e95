// Bytes on their way to an output: a file written whole or not at all, standard output, a
// device, or memory in the tests.
#pragma once

#include <cstddef>
#include <string_view>

namespace pipeline {

// A sink never returns a failure: one that cannot take its bytes ends the run itself, with
// the run's own message, and leaves no part of a file at its final name.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Room for `size` bytes after everything committed so far; fill it, then commit(size).
  virtual char* room(std::size_t size) = 0;
  virtual void commit(std::size_t size) = 0;

  void write(std::string_view bytes);
};

}  // namespace pipeline
