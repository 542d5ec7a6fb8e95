// Numbered text connections to files and to the console, and how records reach them.
#include "textio/channel.h"

#include <array>
#include <cstring>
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
constexpr std::size_t page_size = 4096;  // file pages: a page written whole is written once
constexpr std::size_t large_page_size = std::size_t{2} << 20;  // the usual large page
static_assert(2 * gathered_capacity <= large_page_size, "both parts fit one large page");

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

// Hands the first `size` gathered bytes of the active part to the file. They count as handed
// over even when the write is refused, so that the run end does not try them a second time
// after the report. What follows them in the part stays gathered: it moves to the other part,
// which becomes the active one, so that a handler sees either the old part whole or the new.
platform::IoResult hand_over_gathered(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  const int active = gathered.active.load();
  GatheredPart& part = gathered.parts[active];
  const std::size_t committed = part.committed.load();
  if (size == 0) return {};
  platform::IoResult put = transfer(channel, part.bytes, size);
  const std::uint64_t offset = part.file_offset.load();
  if (put.failed()) {
    // A write refused part of the way (a full disk) must not leave the file ending inside a
    // record: cut it behind the last whole record that reached it.
    const std::string_view reached(part.bytes, put.bytes);
    const std::size_t last_end = reached.rfind('\n');
    platform::cut_at_offset(channel.handle, offset + (last_end == std::string_view::npos ? 0 : last_end + 1));
    size = committed;  // the run ends: nothing is to be tried again
  }
  if (size == committed) {
    // Emptied before the offset moves on: a handler that runs in between then finds nothing
    // to write, rather than these bytes at the wrong offset.
    part.committed.store(0);
    part.file_offset.store(offset + size);
    return put;
  }
  GatheredPart& next = gathered.parts[1 - active];
  std::memcpy(next.bytes, part.bytes + size, committed - size);
  next.committed.store(committed - size);
  next.file_offset.store(offset + size);
  gathered.active.store(1 - active);
  part.committed.store(0);
  return put;
}

// Hands over everything gathered.
platform::IoResult hand_over_all_gathered(Channel& channel) {
  const GatheredOutput& gathered = channel.gathered;
  return hand_over_gathered(channel, gathered.parts[gathered.active.load()].committed.load());
}

void start_gathering(Channel& channel, std::uint64_t file_offset) {
  // Both parts together are one large page, taken with one page fault where the system has
  // large pages; the storage has room to start the parts on a large-page boundary.
  char* storage = new (std::nothrow) char[2 * gathered_capacity + large_page_size];
  if (storage == nullptr) return;  // hand every record over at once instead
  const auto start = reinterpret_cast<std::uintptr_t>(storage);
  char* parts = storage + ((large_page_size - start % large_page_size) % large_page_size);
  platform::advise_large_pages(parts, 2 * gathered_capacity);
  GatheredOutput& gathered = channel.gathered;
  for (int i = 0; i < 2; ++i) {
    gathered.parts[i].bytes = parts + i * gathered_capacity;
    gathered.parts[i].committed.store(0);
    gathered.parts[i].file_offset.store(file_offset);
  }
  gathered.active.store(0);
  gathered.storage.reset(storage);
  gathered.capacity = gathered_capacity;
}

}  // namespace

void flush_channel(Channel& channel) {
  platform::IoResult put = hand_over_all_gathered(channel);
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
    const GatheredPart& part = each.gathered.parts[each.gathered.active.load()];
    const std::size_t size = part.committed.load();
    if (size == 0) continue;
    // Positioned, so that a write the handler interrupted may be repeated over the same bytes.
    platform::write_all_at(each.handle, part.bytes, size, part.file_offset.load());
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
  if (gathered.capacity == 0) return nullptr;
  if (size > gathered.capacity - page_size) {
    // Too long to gather: it follows the gathered records at once.
    flush_channel(channel);
    return nullptr;
  }
  const GatheredPart& part = gathered.parts[gathered.active.load()];
  const std::size_t committed = part.committed.load();
  if (committed + size > gathered.capacity) {
    // Up to the last page boundary that the gathered records reach, when they reach one.
    const std::uint64_t end = part.file_offset.load() + committed;
    const std::size_t beyond_boundary = static_cast<std::size_t>(end % page_size);
    const std::size_t size_to_boundary = committed > beyond_boundary ? committed - beyond_boundary : committed;
    platform::IoResult put = hand_over_gathered(channel, size_to_boundary);
    if (put.failed()) report_channel_failure(write_error, channel, put.native_error);
  }
  const GatheredPart& room = gathered.parts[gathered.active.load()];
  return room.bytes + room.committed.load();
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
    platform::IoResult put = hand_over_all_gathered(each);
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
