// Reading blocks on several threads while their results are taken in the blocks' order.
#pragma once

#include <cstddef>
#include <functional>

#include "injplot/reading/block_summary.h"
#include "injplot/reading/text_blocks.h"

namespace injplot {

// Calls `read` for block after block until it returns false, has each block summed up by
// `work` (given the number of the thread, below `threads`, so that each thread keeps a parser
// of its own), and gives the summaries to `take` in the order the blocks were read, on the
// calling thread. With threads = 0 the calling thread does the work itself; otherwise that
// many threads do it while the calling thread reads and takes, and at most 2 * threads + 2
// blocks are held at once. What `take` sees is the same for every number of threads. An
// exception from `read` or `take` stops the threads and is passed on; once `take` has thrown,
// no further block is read.
void process_blocks_in_order(std::size_t threads, const std::function<bool(TextBlock&)>& read,
                             const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work,
                             const std::function<void(BlockSummary&)>& take);

}  // namespace injplot
