// Where streams go: one writer per output file, each in its own format.
#pragma once

#include <span>

#include "pipeline/injector_info.h"
#include "pipeline/stream_block.h"

namespace pipeline {

// A writer renders streams into its ByteSink. Like the sinks, it returns no failure: a sink
// that cannot take its bytes ends the run with the run's own message.
class StreamWriter {
 public:
  virtual ~StreamWriter() = default;

  // Before the first block: the run's injectors, which blocks name by index.
  virtual void begin(std::span<const InjectorInfo> injectors) = 0;
  virtual void write(const StreamBlock& block) = 0;
  // After the last block: whatever closes the file (a list's closing line, a footer).
  virtual void finish() = 0;
};

}  // namespace pipeline
