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

class ChannelInput;
struct Channel;

// Completed records of a disk file that have not yet been handed to the file, and the file
// offset at which they go. Only whole records are ever committed, so a flush at any moment
// leaves the file ending on a record boundary.
struct GatheredPart {
  char* bytes = nullptr;
  std::atomic<std::size_t> committed{0};         // bytes of whole records waiting in `bytes`
  std::atomic<std::uint64_t> file_offset{0};     // where `bytes` begins in the file
};

// Two parts of `capacity` bytes each, one of them active. To make room, the records are
// handed over up to the last page boundary of the file they reach, since the file system
// takes whole pages faster; the bytes behind it, the start of a record whose end is still
// gathered, move to the other part, which then becomes the active one. A handler sees either
// part whole, so it always writes whole records at the right offset.
struct GatheredOutput {
  std::unique_ptr<char[]> storage;
  std::size_t capacity = 0;
  GatheredPart parts[2];
  std::atomic<int> active{0};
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
// moves `committed`; the release store orders the record's bytes before it for a handler.
inline char* gathered_room(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.active.load(std::memory_order_relaxed)];
  const std::size_t committed = part.committed.load(std::memory_order_relaxed);
  if (gathered.capacity - committed >= size) return part.bytes + committed;
  return detail::gathered_room_after_flush(channel, size);
}

inline void commit_record(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[gathered.active.load(std::memory_order_relaxed)];
  part.committed.store(part.committed.load(std::memory_order_relaxed) + size, std::memory_order_release);
}

// Hands the gathered records of `channel` to its file; a refusal ends the run with 38.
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
