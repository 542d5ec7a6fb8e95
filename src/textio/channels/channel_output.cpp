// Handing records to a channel: console, devices and pipes at once, positioned files gathered.
#include "textio/channels/channel_output.h"

#include <memory>
#include <new>
#include <utility>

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
  const PartView& part = channel.view().parts[channel.gathered.handed.load() % gathered_part_count];
  return part.file_offset.load() + part.committed.load();
}

// A record written at once to a gathering channel, behind the gathered records that are all on
// file now: the records gathered next go behind it.
void note_written_at_once(Channel& channel, std::size_t size) {
  if (channel.gathered.capacity == 0) return;
  PartView& part = channel.view().parts[channel.gathered.handed.load() % gathered_part_count];
  part.file_offset.store(part.file_offset.load() + size);
}

// Writes one record at once. On a positioned channel this is work on its file: where its whole
// records end moves behind the record, and a refusal is published, for settling to take back
// what part of the record reached the file.
platform::IoResult write_at_once(Channel& channel, const char* record, std::size_t size) {
  if (!channel.positioned()) return transfer(channel, record, size);
  MainFileWork work;
  const platform::IoResult put = transfer(channel, record, size);
  ChannelHandlerView& view = channel.view();
  if (put.failed()) {
    view.refused.store(put.native_error);
    return put;
  }
  view.records.note(size);
  view.whole_end.store(channel.end_offset + size);
  note_written_at_once(channel, size);
  return put;
}

}  // namespace

ChannelFailure put_record(Channel& channel, std::string_view characters) {
  return put_line(channel, characters, record_end);
}

ChannelFailure put_line(Channel& channel, std::string_view characters, std::string_view line_end) {
  if (channel.read_only) return failed(channel, WriteFailure::read_only);
  // Finished: the run is ending with the refusal that finished it, and the file already holds
  // what it is to hold.
  if (channel.view().stage.load() == FileStage::finished) return {};
  if (const ChannelFailure begun = begin_writing(channel); !begun.ok()) return begun;
  if (unsettled_refusal(channel)) return settle_refusal(channel, channel.view().refused.load());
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
  const platform::IoResult put = write_at_once(channel, record, size);
  if (put.failed()) return settle_refusal(channel, put.native_error);
  if (!channel.positioned()) channel.records().note(size);
  channel.end_offset += size;
  if (channel.cut_pending) {
    // An existing file written alone must end up holding this run's records alone.
    channel.cut_pending = false;
    MainFileWork work;
    if (const int refusal = platform::cut_at_offset(channel.handle(), channel.end_offset); refusal != 0) {
      return ChannelFailure{&channel, WriteStatus{WriteFailure::refused, refusal}};
    }
  }
  // Behind its first record a disk file, or a device written at explicit offsets (the null
  // device), gathers the records that follow.
  if (channel.positioned() && channel.records().records() == 1) start_gathering(channel, channel.end_offset);
  return {};
}

CloseFailure close_all_channels() {
  for (Channel& each : all_channels()) {
    if (!each.connected() || each.standard_stream()) continue;
    std::string file_name = each.file_name;
    if (const int refused = detach_channel(each); refused != 0)
      return CloseFailure{&each, refused, std::move(file_name)};
  }
  return {};
}

}  // namespace textio
