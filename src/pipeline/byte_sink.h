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

  // True when each commit is one record, which the sink hands on or notes as it comes (a
  // channel of the dialogue, whose handlers see every record committed): a writer then asks
  // room for one record at a time, and gives the records of several such sinks in turn, record
  // j of each before record j + 1 of any. False lets a writer commit many records at once.
  virtual bool takes_one_record_per_commit() const { return false; }

  void write(std::string_view bytes);
};

}  // namespace pipeline
