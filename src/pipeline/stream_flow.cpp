// The one way streams flow in a run: from a source, block by block, through every writer.
#include "pipeline/stream_flow.h"

#include <memory>

namespace pipeline {

void write_streams(StreamSource& source, std::span<const InjectorInfo> injectors,
                   std::span<StreamWriter* const> writers) {
  for (StreamWriter* writer : writers) writer->begin(injectors);
  const auto block = std::make_unique<StreamBlock>();
  while (source.next(*block)) {
    for (StreamWriter* writer : writers) writer->write(*block);
  }
  for (StreamWriter* writer : writers) writer->finish();
}

}  // namespace pipeline
