// The records of a channel that is read from.
#pragma once

#include "textio/channels/channel.h"
#include "textio/input/record_cutter.h"
#include "textio/input/record_source.h"

namespace textio {

// Reads records from the channel's handle: files in large blocks, an interactive console one
// typed line per request, redirected standard input byte by byte so that nothing past the
// current line is taken from it.
class ChannelInput : public ByteSource {
 public:
  ChannelInput(Channel& channel, RequestSize request_size);

  platform::IoResult read_bytes(char* buffer, std::size_t size) override;
  RecordCutter& records() { return cutter_; }

 private:
  Channel& channel_;
  RecordCutter cutter_;
};

// The records of `channel`, read from where the last statement on it stopped.
RecordSource& record_source(Channel& channel);

}  // namespace textio
