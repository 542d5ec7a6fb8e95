// The records of a channel that is read from.
#include "textio/channels/channel_input.h"

#include <memory>

namespace textio {

// Gives a channel's reader its bytes and hands out its records; the reader is kept in the channel,
// so each statement continues where the last one stopped.
ChannelInput::ChannelInput(Channel& channel, RequestSize request_size)
    : channel_(channel), cutter_(*this, request_size) {}

platform::IoResult ChannelInput::read_bytes(char* buffer, std::size_t size) {
  channel_.view().in_transfer.store(true);
  platform::IoResult got = platform::read_some(channel_.handle(), buffer, size);
  channel_.view().in_transfer.store(false);
  return got;
}

RecordSource& record_source(Channel& channel) {
  // The request size is chosen once per reader; detach_channel drops the reader, so a later
  // connection chooses afresh.
  if (!channel.input) {
    RequestSize size = RequestSize::block;
    if (channel.standard_stream()) {
      size = platform::is_interactive_console(channel.handle()) ? RequestSize::one_line : RequestSize::one_byte;
    }
    channel.input = std::make_unique<ChannelInput>(channel, size);
  }
  return channel.input->records();
}

}  // namespace textio
