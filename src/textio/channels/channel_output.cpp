// Handing records to a channel: console, devices and pipes at once, positioned files gathered.
#include "textio/channels/channel_output.h"

#include <memory>
#include <new>

#include "platform/platform.h"
#include "textio/channels/interleaved_files.h"
#include "textio/format/record_end.h"

namespace textio {
namespace {

// Every record this program writes fits; a longer one is copied to the heap for its one write.
constexpr std::size_t record_on_stack = 256;

ChannelFailure failed(Channel& channel, WriteFailure failure) { return ChannelFailure{&channel, {failure, 0}}; }

// Where the records handed to a gathering channel end: behind what its part being filled holds.
std::uint64_t gathered_end(const Channel& channel) {
  const PartView& part = channel.view.parts[channel.gathered.handed.load() % gathered_part_count];
  return part.file_offset.load() + part.committed.load();
}

// A record written at once to a gathering channel, behind the gathered records that are all on
// file now: the records gathered next go behind it.
void note_written_at_once(Channel& channel, std::size_t size) {
  if (channel.gathered.capacity == 0) return;
  PartView& part = channel.view.parts[channel.gathered.handed.load() % gathered_part_count];
  part.file_offset.store(part.file_offset.load() + size);
  channel.gathered.last_record_end = part.file_offset.load();
}

}  // namespace

ChannelFailure put_record(Channel& channel, std::string_view characters) {
  return put_line(channel, characters, record_end);
}

ChannelFailure put_line(Channel& channel, std::string_view characters, std::string_view line_end) {
  if (channel.read_only) return failed(channel, WriteFailure::read_only);
  // Finished: the run is ending with the refusal that finished it, and the file already holds
  // what it is to hold.
  if (channel.view.finished.load()) return {};
  const std::size_t size = characters.size() + line_end.size();
  ChannelFailure failure;
  if (char* room = gathered_room(channel, size, failure)) {
    characters.copy(room, characters.size());
    line_end.copy(room + characters.size(), line_end.size());
    commit_record(channel, size);
    return {};
  }
  if (!failure.ok()) return failure;

  char on_stack[record_on_stack];
  std::unique_ptr<char[]> on_heap;
  char* record = on_stack;
  if (size > sizeof on_stack) {
    on_heap.reset(new (std::nothrow) char[size]);
    if (!on_heap) return failed(channel, WriteFailure::no_memory);
    record = on_heap.get();
  }
  characters.copy(record, characters.size());
  line_end.copy(record + characters.size(), line_end.size());
  if (channel.gathered.capacity != 0) channel.end_offset = gathered_end(channel);
  const std::uint64_t start = channel.end_offset;
  const platform::IoResult put = transfer(channel, record, size);
  if (put.failed()) {
    // A record refused part of the way is taken back, so that the file ends on a whole record.
    if (channel.disk_file && put.bytes != 0) platform::cut_at_offset(channel.handle(), start);
    return settle_refusal(channel, put.native_error);
  }
  channel.records.note(size);
  channel.end_offset = start + size;
  note_written_at_once(channel, size);
  if (channel.cut_pending) {
    // An existing file must end up holding this run's records alone.
    channel.cut_pending = false;
    if (const int refusal = platform::cut_at_offset(channel.handle(), channel.end_offset); refusal != 0) {
      return settle_refusal(channel, refusal);
    }
  }
  // Behind its first record a disk file, or a device written at explicit offsets (the null
  // device), gathers the records that follow.
  if (channel.positioned && channel.records.records() == 1) start_gathering(channel, channel.end_offset);
  return {};
}

ChannelFailure flush_channel(Channel& channel) {
  if (const int refusal = hand_over_all_gathered(channel); refusal != 0) return settle_refusal(channel, refusal);
  return {};
}

ChannelFailure flush_all_channels() {
  for (Channel& each : all_channels()) {
    if (!each.connected()) continue;
    if (const ChannelFailure failure = flush_channel(each); !failure.ok()) return failure;
  }
  return {};
}

CloseFailure close_all_channels() {
  for (Channel& each : all_channels()) {
    if (!each.connected() || each.standard_stream()) continue;
    if (const int refused = detach_channel(each); refused != 0) return CloseFailure{&each, refused};
  }
  return {};
}

}  // namespace textio
