// A channel as the byte sink of a writer: each commit one record, written as a write statement
// writes it.
#include "textio/statements/channel_sink.h"

namespace textio {

char* ChannelSink::room_elsewhere(std::size_t size) {
  ChannelFailure failure;
  if (char* room = gathered_room(channel_, size, failure)) {
    next_ = room;
    const GatheredOutput& gathered = channel_.gathered;
    end_ = gathered.parts[gathered.handed.load() % gathered_part_count] + gathered.capacity;
    return room;
  }
  end_if_failed(failure);
  next_ = end_ = nullptr;
  if (size <= on_hand_.size()) {
    record_ = on_hand_.data();
  } else {
    longer_.resize(size);
    record_ = longer_.data();
  }
  return record_;
}

}  // namespace textio
