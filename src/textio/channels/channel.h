// The numbered text connections of a run: the parameter file, the two output files and the console.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "textio/channels/gathered_output.h"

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

inline constexpr std::size_t channel_count = 5;

class ChannelInput;

struct Channel {
  explicit Channel(ChannelNumber channel_number);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  ChannelNumber number;
  std::string file_name;  // the full path of a file, or the console's own name; shown in reports
  platform::Handle handle = platform::invalid_handle;
  bool connected = false;
  bool standard_stream = false;  // left open at run end
  bool read_only = false;        // the first write is refused
  bool disk_file = false;
  bool cut_pending = false;      // the file is cut behind its first record
  std::atomic<bool> in_transfer{false};  // a read or write request is under way
  GatheredOutput gathered;       // disk files only, once their first record is written
  std::unique_ptr<ChannelInput> input;
};

// The channel with `number`. The console channels connect themselves on first use through
// console_input() and console_output().
Channel& channel(ChannelNumber number);
Channel& console_input();
Channel& console_output();

// Every channel, connected or not, in a fixed table.
Channel (&all_channels())[channel_count];

// One write request on the channel's handle, marked as a transfer for the console-event handler.
platform::IoResult transfer(Channel& channel, const char* bytes, std::size_t size);

// Attaches an opened handle to a file channel.
void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened);
// Attaches a standard stream to a file channel, which then is never closed.
void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream);

}  // namespace textio
