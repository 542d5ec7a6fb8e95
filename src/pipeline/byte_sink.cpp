// Bytes on their way to an output.
#include "pipeline/byte_sink.h"

#include <cstring>

namespace pipeline {

void ByteSink::write(std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
  commit(bytes.size());
}

}  // namespace pipeline
