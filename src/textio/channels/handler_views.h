// What the handlers may see of the channels: lock-free atomics in a fixed table, and nothing else.
//
// A console event, a termination request or a processor fault may interrupt the run anywhere,
// on any thread (on Windows the console's events come on a thread of their own). The handlers
// reach the channels through this table alone, never through Channel, whose strings and
// buffers the interrupted work may be changing. Each view belongs to one channel: the main
// thread and its writer keep it up to date, and a handler reads it, writes the committed
// records it describes with positioned writes, and may close the handle.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace textio {

inline constexpr std::size_t channel_count = 5;
inline constexpr unsigned gathered_part_count = 2;

// Completed records of a disk file that may not be on the file yet, and the file offset at
// which they go. The committed bytes always end with a record, so writing them at any moment
// leaves the file ending on a record boundary.
struct PartView {
  std::atomic<const char*> bytes{nullptr};
  std::atomic<std::size_t> committed{0};      // bytes of whole records; 0 once on file
  std::atomic<std::uint64_t> file_offset{0};  // where `bytes` begins in the file
};

struct ChannelHandlerView {
  std::atomic<bool> connected{false};
  std::atomic<bool> standard_stream{false};  // never closed
  std::atomic<bool> in_transfer{false};      // a read or write request is under way
  std::atomic<platform::Handle> handle{platform::invalid_handle};
  PartView parts[gathered_part_count];       // part number n is parts[n % gathered_part_count]
  std::atomic<std::uint32_t> parts_written{0};  // the parts the writer is done with
  // The native error of a refused write, or 0. The file has been, or is being, cut behind its
  // last whole record.
  std::atomic<int> refused{0};
  // The file holds all it will hold: its writing was refused, or it was left as writing the
  // files record by record would have left it. A handler writes nothing more to it.
  std::atomic<bool> finished{false};
};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<std::uint32_t>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free &&
              std::atomic<platform::Handle>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free,
              "a handler may touch lock-free atomics only");

// The views of every channel, in the order of the channel table. Signal-safe.
ChannelHandlerView (&channel_views())[channel_count];

// Set by a handler before it reads any part, and never cleared: the main thread then leaves
// the parts alone (see hand_over_part), so that what the handler writes cannot change under it.
std::atomic<std::uint32_t>& handler_writing_parts();

// Writes every committed record of every connected channel to its file with positioned
// writes, part after part in file order. A refusal cuts that file back behind its last whole
// record and ends its writing; the other files go on. Files that are finished are left alone.
// Signal-safe.
void hand_over_committed_records_signal_safe();

// hand_over_committed_records_signal_safe, then closes every connected channel that is not a
// standard stream and not in the middle of a transfer; refusals are ignored. Signal-safe.
void close_channels_signal_safe();

}  // namespace textio
