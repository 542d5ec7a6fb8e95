// Numbered text connections to files and to the console, and how records reach them.
#include "textio/channel.h"

#include <array>
#include <new>

#include "textio/fatal_report.h"
#include "textio/record_input.h"

namespace textio {

// Reads records from the channel's handle; redirected standard input byte by byte so that
// nothing past the current line is taken from it.
class ChannelInput : public ByteSource {
 public:
  ChannelInput(Channel& channel, RequestSize request_size) : channel_(channel), cutter_(*this, request_size) {}

  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    channel_.in_transfer.store(true);
    platform::IoResult got = platform::read_some(channel_.handle, buffer, size);
    channel_.in_transfer.store(false);
    return got;
  }

  RecordCutter& records() { return cutter_; }

 private:
  Channel& channel_;
  RecordCutter cutter_;
};

Channel::Channel(int channel_number) : number(channel_number) {}
Channel::~Channel() = default;

namespace {

constexpr int write_to_read_only_error = 47;
constexpr int write_error = 38;
constexpr int close_error = 28;

// Fixed storage, numbered before main runs, so that handlers can walk the channels
// without allocating or initialising anything.
std::array<Channel, 5> channels_storage{
    {console_input_channel, console_output_channel, parameter_channel, injection_channel, origin_channel}};

std::array<Channel, 5>& all_channels() { return channels_storage; }

void connect_console(Channel& channel, std::string name, platform::StandardStream stream) {
  channel.file_name = std::move(name);
  channel.handle = platform::standard_handle(stream);
  channel.connected = true;
  channel.standard_stream = true;
}

}  // namespace

Channel& channel(int number) {
  for (Channel& candidate : all_channels()) {
    if (candidate.number == number) return candidate;
  }
  return all_channels()[1];
}

Channel& console_input() {
  Channel& console = channel(console_input_channel);
  if (!console.connected) connect_console(console, "CONIN$", platform::StandardStream::input);
  return console;
}

Channel& console_output() {
  Channel& console = channel(console_output_channel);
  if (!console.connected) connect_console(console, "CONOUT$", platform::StandardStream::output);
  return console;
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

namespace {

constexpr std::size_t gathered_capacity = 1 << 20;

// One write request, marked as a transfer for the console-event handler.
platform::IoResult transfer(Channel& channel, const char* bytes, std::size_t size) {
  channel.in_transfer.store(true);
  platform::IoResult put = platform::write_all(channel.handle, bytes, size);
  channel.in_transfer.store(false);
  return put;
}

// Hands `bytes` to the channel in one write, or ends the run with 38.
void hand_over(Channel& channel, const char* bytes, std::size_t size) {
  platform::IoResult put = transfer(channel, bytes, size);
  if (put.failed()) report_channel_failure(write_error, channel, put.native_error);
}

// Hands the gathered records to the file. They count as handed over even when the write is
// refused, so that the run end does not try them a second time after the report.
platform::IoResult hand_over_gathered(Channel& channel) {
  GatheredOutput& gathered = channel.gathered;
  const std::size_t size = gathered.committed.load();
  if (size == 0) return {};
  platform::IoResult put = transfer(channel, gathered.bytes.get(), size);
  // Emptied before the offset moves on: a handler that runs in between then finds nothing to
  // write, rather than these bytes at the wrong offset.
  gathered.committed.store(0);
  gathered.handed_over.store(gathered.handed_over.load() + size);
  return put;
}

void start_gathering(Channel& channel, std::uint64_t file_offset) {
  char* bytes = new (std::nothrow) char[gathered_capacity];
  if (bytes == nullptr) return;  // hand every record over at once instead
  channel.gathered.handed_over.store(file_offset);
  channel.gathered.committed.store(0);
  channel.gathered.bytes.reset(bytes);
  channel.gathered.capacity = gathered_capacity;
}

}  // namespace

void flush_channel(Channel& channel) {
  platform::IoResult put = hand_over_gathered(channel);
  if (put.failed()) report_channel_failure(write_error, channel, put.native_error);
}

void flush_all_channels() {
  for (Channel& each : all_channels()) {
    if (each.connected) flush_channel(each);
  }
}

void flush_completed_records_signal_safe() {
  for (Channel& each : all_channels()) {
    if (!each.connected) continue;
    const std::size_t size = each.gathered.committed.load();
    if (size == 0) continue;
    // Positioned, so that a write the handler interrupted may be repeated over the same bytes.
    platform::write_all_at(each.handle, each.gathered.bytes.get(), size, each.gathered.handed_over.load());
  }
}

void close_channels_signal_safe() {
  flush_completed_records_signal_safe();
  for (Channel& each : all_channels()) {
    if (!each.connected || each.standard_stream || each.in_transfer.load()) continue;
    each.connected = false;
    platform::close_handle(each.handle);
  }
}

char* detail::gathered_room_after_flush(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0 || size > gathered.capacity) return nullptr;
  if (gathered.committed.load() + size > gathered.capacity) flush_channel(channel);
  return gathered.bytes.get() + gathered.committed.load();
}

void write_record(Channel& channel, std::string_view characters) {
  if (channel.read_only) report_channel_failure(write_to_read_only_error, channel, 0);
  const std::size_t size = characters.size() + record_end.size();
  if (char* room = gathered_room(channel, size)) {
    characters.copy(room, characters.size());
    record_end.copy(room + characters.size(), record_end.size());
    commit_record(channel, size);
    return;
  }
  std::string record;
  try {
    record.reserve(size);
  } catch (const std::bad_alloc&) {
    report_out_of_memory();
  }
  record.append(characters);
  record.append(record_end);
  hand_over(channel, record.data(), record.size());
  if (channel.cut_pending) {
    // An existing file must end up holding this run's records alone.
    channel.cut_pending = false;
    int refused = platform::cut_at_current_position(channel.handle);
    if (refused != 0) report_channel_failure(write_error, channel, refused);
    start_gathering(channel, record.size());
  }
}

RecordSource& record_source(Channel& channel) {
  if (!channel.input) {
    RequestSize size = RequestSize::block;
    if (channel.standard_stream) {
      size = platform::is_interactive_console(channel.handle) ? RequestSize::one_line : RequestSize::one_byte;
    }
    channel.input = std::make_unique<ChannelInput>(channel, size);
  }
  return channel.input->records();
}

CloseFailure close_all_channels() {
  CloseFailure first;
  for (Channel& each : all_channels()) {
    if (!each.connected || each.standard_stream) continue;
    platform::IoResult put = hand_over_gathered(each);
    each.connected = false;
    int refused = platform::close_handle(each.handle);
    each.handle = platform::invalid_handle;
    if (first.channel != nullptr) continue;
    if (put.failed()) {
      first = CloseFailure{&each, write_error, put.native_error};
    } else if (refused != 0) {
      first = CloseFailure{&each, close_error, 0};
    }
  }
  return first;
}

}  // namespace textio
