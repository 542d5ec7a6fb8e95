// The numbered text connections of a run: the parameter file, the two output files and the console.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "textio/channels/gathered_output.h"
#include "textio/channels/handler_views.h"
#include "textio/channels/record_sizes.h"

namespace textio {

// The channels this program connects; reports show these numbers.
enum class ChannelNumber : int {
  console_input = -4,
  console_output = -1,
  parameter_file = 10,
  injection_file = 12,
  origin_file = 13,
};

constexpr int as_int(ChannelNumber number) { return static_cast<int>(number); }

class ChannelInput;
struct Channel;

// What a connection sets up on the main thread's side of a channel alone, and loses when it
// ends: a value, so that a channel is reset whole, never field by field. What a handler must
// see too is in the view, and only there.
struct Connection {
  std::string file_name;         // the full path of a file, or the console's own name; shown in reports
  bool read_only = false;        // every write is refused
  bool cut_pending = false;      // may hold an earlier content: to be cut behind its first record
  std::uint64_t end_offset = 0;  // positioned: where the next record goes
};

// A channel as the main thread keeps it. What a handler may see of it is its view.
struct Channel : Connection {
  Channel(ChannelNumber channel_number, std::size_t table_index);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Its view, bound to the handlers' state (handler_views.h).
  ChannelHandlerView& view() const { return handler_views().channels[index]; }
  bool connected() const { return handler_views().connected[index].load(); }
  bool standard_stream() const { return view().standard_stream.load(); }
  // A file on a disk, which is cut behind this run's records.
  bool disk_file() const { return view().disk_file.load(); }
  // Written at explicit offsets, so its records may be gathered.
  bool positioned() const { return view().positioned.load(); }
  platform::Handle handle() const { return view().handle.load(); }
  // A refused write ended the channel's writing: nothing more reaches its file.
  bool refused() const { return view().refused.load() != 0; }
  // Every record handed over, for finding where each ends.
  RecordSizes& records() const { return view().records; }

  ChannelNumber number;
  std::size_t index;        // in the channel table, and of its view
  GatheredOutput gathered;  // positioned channels only, once their first record is written
  std::unique_ptr<ChannelInput> input;
};

// The channel with `number`. The console channels connect themselves on first use through
// console_input() and console_output().
Channel& channel(ChannelNumber number);
Channel& console_input();
Channel& console_output();

// Every channel, connected or not, in a fixed table in the order of the views.
Channel (&all_channels())[channel_count];

// One write request on the channel's handle, marked as a transfer for the console-event
// handler: at the channel's end offset on a positioned channel, at the handle's own position
// otherwise.
platform::IoResult transfer(Channel& channel, const char* bytes, std::size_t size);

// Attaches an opened handle to a file channel.
void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened);
// Attaches a standard stream to a file channel, which then is never closed.
void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream);

// Closes the channel's handle and forgets everything but its number; the standard streams
// stay open. Returns 0 or the native error of the close.
int detach_channel(Channel& channel);

}  // namespace textio
