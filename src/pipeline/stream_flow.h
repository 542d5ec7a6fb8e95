// The one way streams flow in a run: from a source, block by block, through every writer.
#pragma once

#include <span>

#include "pipeline/injector_info.h"
#include "pipeline/stream_source.h"
#include "pipeline/stream_writer.h"

namespace pipeline {

// Begins each writer with `injectors`, gives every block of `source` to each writer in turn,
// then finishes each writer. The block is had once the writers have begun (a file's header is
// written by then), and only one is ever held: memory does not grow with the streams. Throws
// std::bad_alloc when the block or a writer's memory cannot be had; a writer's sink ends the run
// itself when it refuses its bytes.
void write_streams(StreamSource& source, std::span<const InjectorInfo> injectors,
                   std::span<StreamWriter* const> writers);

}  // namespace pipeline
