// Turning the frames a walk of the call chain found into the chain a report shows; shared by
// both implementations of the seam, and free of any operating-system type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform::detail {

// Fills `chain` from the `found` frames of a walk made from inside walk_call_chain, innermost
// first. The first frame is the walker's own and is left out; after a fault, the chain starts
// at the frame executing `from_instruction` instead, which is taken alone when the walk did
// not pass it. A null frame is past the outermost one and ends the chain. Signal-safe.
inline void take_walked_frames(void* const* frames, std::size_t found, std::uintptr_t from_instruction,
                               CallChain& chain) {
  std::size_t first = 1;
  if (from_instruction != 0) {
    // The handler's frames and the system's dispatch come first; the walk gives the faulting
    // instruction's address exactly.
    first = found;
    for (std::size_t i = 0; i < found; ++i) {
      if (reinterpret_cast<std::uintptr_t>(frames[i]) == from_instruction) {
        first = i;
        break;
      }
    }
    if (first == found) {
      chain.addresses[0] = from_instruction;
      chain.count = 1;
      return;
    }
  }
  for (std::size_t i = first; i < found && chain.count < longest_call_chain; ++i) {
    if (frames[i] == nullptr) break;
    chain.addresses[chain.count++] = reinterpret_cast<std::uintptr_t>(frames[i]);
  }
}

}  // namespace platform::detail
