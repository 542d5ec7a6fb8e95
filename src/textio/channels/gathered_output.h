// Gathering the records of a positioned channel into large writes, made on a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "textio/channels/handler_views.h"
#include "textio/channels/write_status.h"
#include "textio/channels/writer_thread.h"

namespace textio {

struct Channel;

// A ring of parts of `capacity` bytes each, used in turn: part number n (counting from 0) is
// the view's parts[n % gathered_part_count]. The main thread fills part number `handed`; to make
// room, it hands that part to the writer up to the last page boundary of the file that its
// records reach, since the file system takes whole pages faster, and copies the bytes behind
// that boundary, the start of a record whose end is still to come, to the next part, which it
// fills next. The writer, a thread of its own where one could be started, writes the handed
// parts in turn at their offsets. A part keeps its committed bytes until the writer has put
// them on file, and the bytes copied on are in the next part by then, so a handler that writes
// every part with committed bytes leaves whole records on file whichever parts the writer has
// finished.
struct GatheredOutput {
  std::unique_ptr<char[], platform::FreeLarge> storage;
  char* parts[gathered_part_count] = {};             // the bytes of each part; the views point here too
  std::size_t capacity = 0;                          // 0: every record is handed over at once
  std::size_t write_size[gathered_part_count] = {};  // what the writer writes of each handed part
  std::atomic<std::uint32_t> handed{0};              // parts handed to the writer
  std::atomic<std::uint32_t> doorbell{0};            // moves whenever the writer has something new to see
  std::atomic<bool> stopping{false};                 // the writer returns once it has seen this
  std::unique_ptr<WriterThread> writer;              // nullptr while the main thread writes the parts itself
};

// Starts gathering the records of a positioned channel whose next record goes at
// `file_offset`. When the memory for it cannot be had, nothing changes: every record is then
// handed over at once.
void start_gathering(Channel& channel, std::uint64_t file_offset);

// Hands everything gathered for `channel` to its file and waits until the writer has it all
// there; nothing for a channel that hands every record over at once. A refusal, here or at any
// earlier hand-over, is settled (settle_refusal, interleaved_files.h) and returned once.
ChannelFailure complete_writes(Channel& channel);

// complete_writes for every connected channel, in table order; the first failure is returned.
ChannelFailure complete_all_writes();

// Lets the writer write what it was handed, then ends its thread, and lets the storage go.
void stop_gathering(Channel& channel);

// Lets the writer write what it was handed, then ends its thread.
void stop_writer(Channel& channel);

// A refused write of the channel's records that is not settled yet.
bool unsettled_refusal(const Channel& channel);

namespace detail {
// The slow path of gathered_room (channel_output.h): room after handing the part over; nullptr
// with `failure` set when the writing was refused (the refusal settled), or with `failure` ok
// when the record is to be handed over at once.
char* gathered_room_after_hand_over(Channel& channel, std::size_t size, ChannelFailure& failure);
}  // namespace detail

}  // namespace textio
