// Where streams come from: the injectors of a run, one block at a time.
#pragma once

#include "pipeline/stream_block.h"

namespace pipeline {

class StreamSource {
 public:
  virtual ~StreamSource() = default;

  // Fills `block` with the next streams (1 to stream_block_capacity of them, of one injector)
  // and returns true; false, with block.count 0, once every stream has been given.
  virtual bool next(StreamBlock& block) = 0;
};

}  // namespace pipeline
