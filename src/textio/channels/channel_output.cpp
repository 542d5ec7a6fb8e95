// Handing records to a channel: console, devices and pipes at once, disk files gathered.
#include "textio/channels/channel_output.h"

#include <memory>
#include <new>

#include "platform/platform.h"
#include "textio/channels/channel_input.h"
#include "textio/format/record_end.h"

namespace textio {
namespace {

// Every record this program writes fits; a longer one is copied to the heap for its one write.
constexpr std::size_t record_on_stack = 256;

WriteStatus refused(int native_error) { return WriteStatus{WriteFailure::refused, native_error}; }

}  // namespace

WriteStatus put_record(Channel& channel, std::string_view characters) {
  if (channel.read_only) return WriteStatus{WriteFailure::read_only, 0};
  const std::size_t size = characters.size() + record_end.size();
  WriteStatus status;
  if (char* room = gathered_room(channel, size, status)) {
    characters.copy(room, characters.size());
    record_end.copy(room + characters.size(), record_end.size());
    commit_record(channel, size);
    return write_ok;
  }
  if (!status.ok()) return status;

  char on_stack[record_on_stack];
  std::unique_ptr<char[]> on_heap;
  char* record = on_stack;
  if (size > sizeof on_stack) {
    on_heap.reset(new (std::nothrow) char[size]);
    if (!on_heap) return WriteStatus{WriteFailure::no_memory, 0};
    record = on_heap.get();
  }
  characters.copy(record, characters.size());
  record_end.copy(record + characters.size(), record_end.size());
  const platform::IoResult put = transfer(channel, record, size);
  if (put.failed()) return refused(put.native_error);
  record_written_at_once(channel, size);
  if (channel.cut_pending) {
    // An existing file must end up holding this run's records alone.
    channel.cut_pending = false;
    if (const int refusal = platform::cut_at_current_position(channel.handle); refusal != 0) return refused(refusal);
    start_gathering(channel, size);
  }
  return write_ok;
}

WriteStatus flush_channel(Channel& channel) {
  if (const int refusal = hand_over_all_gathered(channel); refusal != 0) return refused(refusal);
  return write_ok;
}

ChannelFailure flush_all_channels() {
  for (Channel& each : all_channels()) {
    if (!each.connected) continue;
    if (const WriteStatus status = flush_channel(each); !status.ok()) return ChannelFailure{&each, status};
  }
  return {};
}

CloseFailure close_all_channels() {
  CloseFailure first;
  for (Channel& each : all_channels()) {
    if (!each.connected || each.standard_stream) continue;
    const int refused_write = hand_over_all_gathered(each);
    each.connected = false;
    stop_gathering(each.gathered);
    each.input.reset();
    const int refused_close = platform::close_handle(each.handle);
    each.handle = platform::invalid_handle;
    if (first.channel != nullptr) continue;
    if (refused_write != 0) {
      first = CloseFailure{&each, true, refused_write};
    } else if (refused_close != 0) {
      first = CloseFailure{&each, false, 0};
    }
  }
  return first;
}

void close_channels_signal_safe() {
  hand_over_committed_records_signal_safe();
  for (Channel& each : all_channels()) {
    if (!each.connected || each.standard_stream || each.in_transfer.load()) continue;
    each.connected = false;
    platform::close_handle(each.handle);
  }
}

}  // namespace textio
