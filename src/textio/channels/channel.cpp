// The numbered text connections of a run: the parameter file, the two output files and the console.
#include "textio/channels/channel.h"

#include <cstdlib>
#include <utility>

#include "textio/channels/channel_input.h"

namespace textio {
namespace {

// Fixed storage, numbered before main runs, in the order of the views that handlers see.
Channel channels_storage[channel_count]{
    Channel(ChannelNumber::console_input, 0),  Channel(ChannelNumber::console_output, 1),
    Channel(ChannelNumber::parameter_file, 2), Channel(ChannelNumber::injection_file, 3),
    Channel(ChannelNumber::origin_file, 4),
};

// The view's copy of the channel's name, for a handler's report; written while it is not
// connected, so that no handler reads it meanwhile.
void name_view(ChannelHandlerView& view, const std::string& name) {
  const std::size_t length = name.size() < longest_view_name ? name.size() : longest_view_name;
  name.copy(view.file_name, length);
  view.file_name[length] = '\0';
}

// The view as a new connection finds it: connected last, once everything else is in place.
void connect_view(Channel& channel, platform::Handle handle, bool standard_stream, bool disk_file, bool positioned) {
  ChannelHandlerView& view = channel.view();
  view.unit.store(as_int(channel.number));
  name_view(view, channel.file_name);
  view.handle.store(handle);
  view.standard_stream.store(standard_stream);
  view.disk_file.store(disk_file);
  view.positioned.store(positioned);
  handler_views().connected[channel.index].store(true);
}

void connect_console(Channel& channel, std::string name, platform::StandardStream stream) {
  channel.file_name = std::move(name);
  connect_view(channel, platform::standard_handle(stream), true, false, false);
}

}  // namespace

Channel::Channel(ChannelNumber channel_number, std::size_t table_index) : number(channel_number), index(table_index) {}

Channel::~Channel() {
  if (gathered.storage) stop_gathering(*this);
}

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
  channel.view().in_transfer.store(true);
  const platform::IoResult put = channel.positioned()
                                     ? platform::write_all_at(channel.handle(), bytes, size, channel.end_offset)
                                     : platform::write_all(channel.handle(), bytes, size);
  channel.view().in_transfer.store(false);
  return put;
}

void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened) {
  Connection& connection = channel;
  connection = Connection{};
  channel.file_name = std::move(file_name);
  channel.read_only = opened.read_only;
  channel.cut_pending = opened.disk_file && !opened.empty;
  connect_view(channel, opened.handle, false, opened.disk_file, opened.positioned);
}

void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream) {
  Connection& connection = channel;
  connection = Connection{};
  connect_console(channel, std::move(file_name), stream);
}

int detach_channel(Channel& channel) {
  if (!channel.connected()) return 0;
  // Unconnected first: from here on a handler leaves the channel alone.
  handler_views().connected[channel.index].store(false);
  stop_gathering(channel);
  channel.input.reset();
  const int refused = channel.standard_stream() ? 0 : platform::close_handle(channel.handle());
  channel.view().reset();
  Connection& connection = channel;
  connection = Connection{};
  return refused;
}

}  // namespace textio
