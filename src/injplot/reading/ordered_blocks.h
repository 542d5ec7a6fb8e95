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
// calling thread. With threads = 0 the calling thread does it all itself; otherwise a thread of
// its own reads, that many threads work, and the calling thread only takes, so that what must
// be done in order (the reading, the taking) is done on two threads beside the work; at most
// 2 * threads + 2 blocks are held at once. What `take` sees is the same for every number of
// threads. An exception from `read` or `take` stops the threads and is passed on, after the
// blocks read before it are taken; once `take` has thrown, no further block is read.
void process_blocks_in_order(std::size_t threads, const std::function<bool(TextBlock&)>& read,
                             const std::function<void(const TextBlock&, std::size_t, BlockSummary&)>& work,
                             const std::function<void(BlockSummary&)>& take);

}  // namespace injplot
