// Numbered text connections to files and to the console, and how records reach them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/record_source.h"

namespace textio {

inline constexpr int parameter_channel = 10;
inline constexpr int injection_channel = 12;
inline constexpr int origin_channel = 13;
inline constexpr int console_input_channel = -4;
inline constexpr int console_output_channel = -1;

// Every record written to a file or the console ends with these two bytes.
inline constexpr std::string_view record_end = "\r\n";

class BackgroundWriter;
class ChannelInput;
struct Channel;

// Completed records of a disk file that may not be on the file yet, and the file offset at which
// they go. The committed bytes always end with a record, so a flush at any moment leaves the file
// ending on a record boundary.
struct GatheredPart {
  char* bytes = nullptr;
  std::atomic<std::size_t> committed{0};      // bytes of whole records in `bytes`; 0 once on file
  std::atomic<std::uint64_t> file_offset{0};  // where `bytes` begins in the file
  std::size_t write_size = 0;                 // what the writer hands to the file, set before handing
};

inline constexpr unsigned gathered_part_count = 2;

// A ring of parts of `capacity` bytes each, used in turn: part number n (counting from 0) is
// parts[n % gathered_part_count]. The main thread fills part number `handed`; to make room, it
// hands that part to the writer up to the last page boundary of the file that its records reach,
// since the file system takes whole pages faster, and copies the bytes behind that boundary, the
// start of a record whose end is still to come, to the next part, which it fills next. The
// writer, a thread of its own where one could be started, writes the handed parts in turn. A
// part keeps its committed bytes until the writer has put them on file, and the bytes copied on
// are in the next part by then, so a handler that writes every part with committed bytes leaves
// whole records on file whichever parts the writer has finished.
struct GatheredOutput {
  std::unique_ptr<char[]> storage;
  std::size_t capacity = 0;
  GatheredPart parts[gathered_part_count];
  std::atomic<std::uint32_t> handed{0};   // parts handed to the writer
  std::atomic<std::uint32_t> written{0};  // parts the writer is done with
  std::atomic<std::uint32_t> doorbell{0};  // moves whenever the writer has something new to see
  std::atomic<bool> stopping{false};       // the writer returns once it has seen this
  std::atomic<int> refused{0};  // the native error of a write the file refused; nothing more is written
  bool refusal_reported = false;
  std::uint64_t last_record_end = 0;  // where the last whole record on file ends; the writer's own
  std::unique_ptr<BackgroundWriter> writer;  // nullptr while the main thread writes the parts itself
};

struct Channel {
  Channel(int channel_number);  // implicit: the channels are numbered in a table
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  int number = 0;
  std::string file_name;  // the full path of a file, or the console's own name; shown in reports
  platform::Handle handle = platform::invalid_handle;
  bool connected = false;
  bool standard_stream = false;  // left open at run end
  bool read_only = false;        // the first write fails with 47
  bool disk_file = false;
  bool cut_pending = false;      // the file is cut behind its first record
  std::atomic<bool> in_transfer{false};  // a read or write request is under way
  GatheredOutput gathered;       // disk files only, once their first record is written
  std::unique_ptr<ChannelInput> input;
};

// The channel with `number`: 10, 12, 13, -4 (console input) or -1 (console output). The
// console channels connect themselves on first use.
Channel& channel(int number);
Channel& console_input();
Channel& console_output();

// Attaches an opened handle to a file channel (see connect.h for the naming rules).
void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened);
// Attaches a standard stream to a file channel, which then is never closed.
void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream);

// Hands `characters` followed by the record end to the channel. Console, device and pipe
// channels write each record at once; a disk file writes its first record at once and is cut
// behind it, and gathers later records into large writes (see flush_channel). A channel
// connected for reading only ends the run with 47; a refused write, or a refused cut behind
// the first record of a disk file, with 38.
void write_record(Channel& channel, std::string_view characters);

// Room for `size` bytes of one record at the end of a disk file's gathered output, or nullptr
// when the channel hands every record over at once. Fill it, then commit_record(size). When
// the room is short, the gathered records are handed over first; a refusal ends the run with 38.
char* gathered_room(Channel& channel, std::size_t size);
// Makes the `size` bytes just filled at gathered_room part of the committed records.
void commit_record(Channel& channel, std::size_t size);

namespace detail {
char* gathered_room_after_flush(Channel& channel, std::size_t size);
}  // namespace detail

// Both run once per record of a disk file: the common case stays inline. Only this thread
// moves `handed` and the `committed` of the part it fills; the release store orders the record's
// bytes before it for a handler.
inline char* gathered_room(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.handed.load(std::memory_order_relaxed) % gathered_part_count];
  const std::size_t committed = part.committed.load(std::memory_order_relaxed);
  if (gathered.capacity - committed >= size) return part.bytes + committed;
  return detail::gathered_room_after_flush(channel, size);
}

inline void commit_record(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.handed.load(std::memory_order_relaxed) % gathered_part_count];
  part.committed.store(part.committed.load(std::memory_order_relaxed) + size, std::memory_order_release);
}

// Hands the gathered records of `channel` to its file and waits until the writer has them all
// there; a refusal, here or at any earlier hand-over, ends the run with 38.
void flush_channel(Channel& channel);
// The same for every channel; run before console input is read and before the pause.
void flush_all_channels();

// Hands every committed record of every channel to its file with positioned writes, ignoring
// refusals. Signal-safe: for handlers that end the process.
void flush_completed_records_signal_safe();

// Hands over the committed records of every channel and closes every connected channel that
// is not in the middle of a transfer; the standard streams stay open. Refusals are ignored.
// Signal-safe: for handlers that end the process.
void close_channels_signal_safe();

// The records of a channel that is read from.
RecordSource& record_source(Channel& channel);

struct CloseFailure {
  Channel* channel = nullptr;  // nullptr when every channel closed cleanly
  int error_number = 0;        // 38 when the last gathered records were refused, 28 for the close
  int native_error = 0;
};

// Hands over what each connected channel has gathered and closes it; the standard streams stay
// open. Returns the first failure, which the caller reports.
CloseFailure close_all_channels();

}  // namespace textio
