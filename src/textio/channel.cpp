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
  ChannelInput(platform::Handle handle, RequestSize request_size)
      : handle_(handle), cutter_(*this, request_size) {}

  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    return platform::read_some(handle_, buffer, size);
  }

  RecordCutter& records() { return cutter_; }

 private:
  platform::Handle handle_;
  RecordCutter cutter_;
};

namespace {

constexpr int write_to_read_only_error = 47;
constexpr int write_error = 38;

std::array<Channel, 5>& all_channels() {
  static std::array<Channel, 5> channels = [] {
    std::array<Channel, 5> made;
    const int numbers[] = {console_input_channel, console_output_channel, parameter_channel,
                           injection_channel, origin_channel};
    for (std::size_t i = 0; i < made.size(); ++i) made[i].number = numbers[i];
    return made;
  }();
  return channels;
}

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

void write_record(Channel& channel, std::string_view characters) {
  if (channel.read_only) report_channel_failure(write_to_read_only_error, channel, 0);
  std::string record;
  try {
    record.reserve(characters.size() + record_end.size());
  } catch (const std::bad_alloc&) {
    report_out_of_memory();
  }
  record.append(characters);
  record.append(record_end);
  platform::IoResult put = platform::write_all(channel.handle, record.data(), record.size());
  if (put.failed()) report_channel_failure(write_error, channel, put.native_error);
  if (channel.cut_pending) {
    // An existing file must end up holding this run's records alone.
    channel.cut_pending = false;
    int refused = platform::cut_at_current_position(channel.handle);
    if (refused != 0) report_channel_failure(write_error, channel, refused);
  }
}

RecordSource& record_source(Channel& channel) {
  if (!channel.input) {
    RequestSize size = RequestSize::block;
    if (channel.standard_stream) {
      size = platform::is_interactive_console(channel.handle) ? RequestSize::one_line : RequestSize::one_byte;
    }
    channel.input = std::make_unique<ChannelInput>(channel.handle, size);
  }
  return channel.input->records();
}

Channel* close_all_channels() {
  Channel* failed = nullptr;
  for (Channel& each : all_channels()) {
    if (!each.connected || each.standard_stream) continue;
    each.connected = false;
    if (platform::close_handle(each.handle) != 0 && failed == nullptr) failed = &each;
    each.handle = platform::invalid_handle;
  }
  return failed;
}

}  // namespace textio
