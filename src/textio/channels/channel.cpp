// The numbered text connections of a run: the parameter file, the two output files and the console.
#include "textio/channels/channel.h"

#include <cstdlib>
#include <utility>

#include "textio/channels/channel_input.h"

namespace textio {
namespace {

// Fixed storage, numbered before main runs, so that handlers can walk the channels without
// allocating or initialising anything.
Channel channels_storage[channel_count]{
    Channel(ChannelNumber::console_input), Channel(ChannelNumber::console_output),
    Channel(ChannelNumber::parameter_file), Channel(ChannelNumber::injection_file),
    Channel(ChannelNumber::origin_file),
};

void connect_console(Channel& channel, std::string name, platform::StandardStream stream) {
  channel.file_name = std::move(name);
  channel.handle = platform::standard_handle(stream);
  channel.connected = true;
  channel.standard_stream = true;
}

}  // namespace

Channel::Channel(ChannelNumber channel_number) : number(channel_number) {}

Channel::~Channel() { stop_writer(gathered); }

Channel (&all_channels())[channel_count] { return channels_storage; }

Channel& channel(ChannelNumber number) {
  switch (number) {
    case ChannelNumber::console_input: return channels_storage[0];
    case ChannelNumber::console_output: return channels_storage[1];
    case ChannelNumber::parameter_file: return channels_storage[2];
    case ChannelNumber::injection_file: return channels_storage[3];
    case ChannelNumber::origin_file: return channels_storage[4];
  }
  // Only a number cast from outside the enumeration gets here: a fault of the program itself.
  std::abort();
}

Channel& console_input() {
  Channel& console = channel(ChannelNumber::console_input);
  if (!console.connected) connect_console(console, "CONIN$", platform::StandardStream::input);
  return console;
}

Channel& console_output() {
  Channel& console = channel(ChannelNumber::console_output);
  if (!console.connected) connect_console(console, "CONOUT$", platform::StandardStream::output);
  return console;
}

platform::IoResult transfer(Channel& channel, const char* bytes, std::size_t size) {
  channel.in_transfer.store(true);
  platform::IoResult put = platform::write_all(channel.handle, bytes, size);
  channel.in_transfer.store(false);
  return put;
}

void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened) {
  channel.file_name = std::move(file_name);
  channel.handle = opened.handle;
  channel.connected = true;
  channel.standard_stream = false;
  channel.read_only = opened.read_only;
  channel.disk_file = opened.disk_file;
  channel.cut_pending = opened.disk_file;
}

void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream) {
  connect_console(channel, std::move(file_name), stream);
}

}  // namespace textio
