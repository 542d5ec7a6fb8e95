// Handing records to a channel: console, devices and pipes at once, disk files gathered.
#pragma once

#include <cstddef>
#include <string_view>

#include "textio/channels/channel.h"
#include "textio/channels/gathered_output.h"
#include "textio/channels/write_status.h"

namespace textio {

// Hands `characters` followed by the record end to the channel. Console, device and pipe
// channels write each record at once; a disk file writes its first record at once and is cut
// behind it, and gathers later records into large writes (see flush_channel). A channel
// connected for reading alone refuses every record.
WriteStatus put_record(Channel& channel, std::string_view characters);

// Room for `size` bytes of one record at the end of a disk file's gathered output, or nullptr:
// when the channel hands every record over at once (put the record with put_record), or
// when making room was refused (then `status` says why, and nothing more reaches the file).
// Fill it, then commit_record(size).
char* gathered_room(Channel& channel, std::size_t size, WriteStatus& status);
// Makes the `size` bytes just filled at gathered_room part of the committed records.
void commit_record(Channel& channel, std::size_t size);

// Hands the gathered records of `channel` to its file and waits until the writer has them all
// there. A refusal, here or at any earlier hand-over, is returned once.
WriteStatus flush_channel(Channel& channel);

struct ChannelFailure {
  Channel* channel = nullptr;  // nullptr when nothing failed
  WriteStatus status;
};

// flush_channel for every connected channel, in table order; the first failure is returned.
ChannelFailure flush_all_channels();

struct CloseFailure {
  Channel* channel = nullptr;  // nullptr when every channel closed cleanly
  bool records_refused = false;  // the last gathered records were refused, rather than the close
  int native_error = 0;
};

// Hands over what each connected channel has gathered and closes it; the standard streams stay
// open. Returns the first failure.
CloseFailure close_all_channels();

// Hands over the committed records of every channel and closes every connected channel that
// is not in the middle of a transfer; the standard streams stay open. Refusals are ignored.
// Signal-safe: for handlers that end the process.
void close_channels_signal_safe();

// Both run once per record of a disk file: the common case stays inline. Only this thread
// moves `handed` and the `committed` of the part it fills; the release store orders the record's
// bytes before it for a handler.
inline char* gathered_room(Channel& channel, std::size_t size, WriteStatus& status) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.handed.load(std::memory_order_relaxed) % gathered_part_count];
  const std::size_t committed = part.committed.load(std::memory_order_relaxed);
  if (gathered.capacity - committed >= size) return part.bytes + committed;
  int refusal = 0;
  char* room = detail::gathered_room_after_flush(channel, size, refusal);
  if (refusal != 0) status = WriteStatus{WriteFailure::refused, refusal};
  return room;
}

inline void commit_record(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.handed.load(std::memory_order_relaxed) % gathered_part_count];
  part.committed.store(part.committed.load(std::memory_order_relaxed) + size, std::memory_order_release);
}

}  // namespace textio
