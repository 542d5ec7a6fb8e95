// Handing records to a channel: console, devices and pipes at once, positioned files gathered.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "textio/channels/channel.h"
#include "textio/channels/gathered_output.h"
#include "textio/channels/interleaved_files.h"
#include "textio/channels/write_status.h"

namespace textio {

// Hands `characters` followed by the record end to the channel. Console, device and pipe
// channels write each record at once; a positioned channel (a disk file, the null device)
// writes its first record at once, and later records are gathered into large writes (see
// complete_writes). A disk file loses what it held before: with the other file of its pair
// before the first record of either (begin_writing), otherwise behind its first record. A
// refused write leaves no partial record on a disk file. A channel connected for reading alone
// refuses every record.
ChannelFailure put_record(Channel& channel, std::string_view characters);

// put_record with `line_end` in place of the record end: for a line of the console that ends as
// the platform's own text does.
ChannelFailure put_line(Channel& channel, std::string_view characters, std::string_view line_end);

// Room for `size` bytes of one record at the end of a positioned channel's gathered output, or
// nullptr: when the channel hands every record over at once (put the record with put_record),
// or when making room was refused (then `failure` says why). Fill it, then commit_record(size).
char* gathered_room(Channel& channel, std::size_t size, ChannelFailure& failure);
// Makes the `size` bytes just filled at gathered_room part of the committed records.
void commit_record(Channel& channel, std::size_t size);

struct CloseFailure {
  Channel* channel = nullptr;  // nullptr when every channel closed cleanly
  int native_error = 0;
  std::string file_name;  // the channel's, which the close has made it forget
};

// Closes every connected channel but the standard streams, which stay open, dropping whatever
// is still gathered (complete_all_writes first). Stops at the first close that fails, and
// returns it.
CloseFailure close_all_channels();

// Both run once per record of a positioned channel: the common case stays inline. Only this
// thread moves `handed` and the `committed` of the part it fills; the release store orders the
// record's bytes before it for a handler.
inline char* gathered_room(Channel& channel, std::size_t size, ChannelFailure& failure) {
  GatheredOutput& gathered = channel.gathered;
  ChannelHandlerView& view = channel.view();
  const std::uint32_t number = gathered.handed.load(std::memory_order_relaxed) % gathered_part_count;
  const std::size_t committed = view.parts[number].committed.load(std::memory_order_relaxed);
  if (gathered.capacity - committed >= size) return gathered.parts[number] + committed;
  return detail::gathered_room_after_hand_over(channel, size, failure);
}

inline void commit_record(Channel& channel, std::size_t size) {
  ChannelHandlerView& view = channel.view();
  // Noted first: the sizes then always know every committed record.
  view.records.note(size);
  PartView& part = view.parts[channel.gathered.handed.load(std::memory_order_relaxed) % gathered_part_count];
  part.committed.store(part.committed.load(std::memory_order_relaxed) + size, std::memory_order_release);
}

}  // namespace textio
