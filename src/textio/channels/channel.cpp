// The numbered text connections of a run: the parameter file, the two output files and the console.
#include "textio/channels/channel.h"

#include <cstdlib>
#include <utility>

#include "textio/channels/channel_input.h"

namespace textio {
namespace {

// Fixed storage, numbered before main runs, beside the views that handlers see.
Channel channels_storage[channel_count]{
    Channel(ChannelNumber::console_input, channel_views()[0]),
    Channel(ChannelNumber::console_output, channel_views()[1]),
    Channel(ChannelNumber::parameter_file, channel_views()[2]),
    Channel(ChannelNumber::injection_file, channel_views()[3]),
    Channel(ChannelNumber::origin_file, channel_views()[4]),
};

void connect_console(Channel& channel, std::string name, platform::StandardStream stream) {
  channel.file_name = std::move(name);
  channel.view.handle.store(platform::standard_handle(stream));
  channel.view.standard_stream.store(true);
  channel.view.connected.store(true);
}

}  // namespace

Channel::Channel(ChannelNumber channel_number, ChannelHandlerView& handler_view)
    : number(channel_number), view(handler_view) {}

Channel::~Channel() { stop_gathering(*this); }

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
  if (!console.connected()) connect_console(console, "CONIN$", platform::StandardStream::input);
  return console;
}

Channel& console_output() {
  Channel& console = channel(ChannelNumber::console_output);
  if (!console.connected()) connect_console(console, "CONOUT$", platform::StandardStream::output);
  return console;
}

platform::IoResult transfer(Channel& channel, const char* bytes, std::size_t size) {
  channel.view.in_transfer.store(true);
  const platform::IoResult put = channel.positioned
                                     ? platform::write_all_at(channel.handle(), bytes, size, channel.end_offset)
                                     : platform::write_all(channel.handle(), bytes, size);
  channel.view.in_transfer.store(false);
  return put;
}

void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened) {
  channel.file_name = std::move(file_name);
  channel.read_only = opened.read_only;
  channel.disk_file = opened.disk_file;
  channel.positioned = opened.positioned;
  channel.cut_pending = opened.disk_file;
  channel.end_offset = 0;
  channel.view.handle.store(opened.handle);
  channel.view.standard_stream.store(false);
  channel.view.connected.store(true);
}

void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream) {
  connect_console(channel, std::move(file_name), stream);
}

int detach_channel(Channel& channel) {
  if (!channel.connected()) return 0;
  // Unconnected first: from here on a handler leaves the channel alone.
  channel.view.connected.store(false);
  stop_gathering(channel);
  channel.input.reset();
  const int refused = channel.standard_stream() ? 0 : platform::close_handle(channel.handle());
  channel.view.handle.store(platform::invalid_handle);
  channel.view.refused.store(0);
  channel.read_only = channel.disk_file = channel.positioned = channel.cut_pending = false;
  channel.end_offset = 0;
  channel.records.clear();
  channel.partner = nullptr;
  channel.turn = 0;
  return refused;
}

}  // namespace textio
