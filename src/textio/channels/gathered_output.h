// Gathering the records of a positioned channel into large writes, made on a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "textio/channels/writer_thread.h"

namespace textio {

struct Channel;

// A ring of parts of `capacity` bytes each, used in turn: part number n (counting from 0) is
// the view's parts[n % gathered_part_count]. The main thread fills part number `handed`; to make
// room, it hands that part to the writer up to the last page boundary of the file that its
// records reach, since the file system takes whole pages faster, and copies the bytes behind
// that boundary, the start of a record whose end is still to come, to the next part, which it
// fills next. The writer, a thread of its own where one could be started, writes the handed
// parts in turn at their offsets. A part keeps its committed bytes until the writer has put
// them on file, and the bytes copied on are in the next part by then, so a handler that writes
// every part with committed bytes leaves whole records on file whichever parts the writer has
// finished.
struct GatheredOutput {
  std::unique_ptr<char[], platform::FreeLarge> storage;
  char* parts[2] = {};                     // the bytes of each part; the views point here too
  std::size_t capacity = 0;                // 0: every record is handed over at once
  std::size_t write_size[2] = {};          // what the writer writes of each handed part
  std::atomic<std::uint32_t> handed{0};    // parts handed to the writer
  std::atomic<std::uint32_t> doorbell{0};  // moves whenever the writer has something new to see
  std::atomic<bool> stopping{false};       // the writer returns once it has seen this
  std::uint64_t last_record_end = 0;       // where the last whole record on file ends; the writer's own
  bool refusal_returned = false;           // a refusal is returned once
  std::unique_ptr<WriterThread> writer;    // nullptr while the main thread writes the parts itself
};

// Starts gathering the records of a positioned channel whose next record goes at
// `file_offset`. When the memory for it cannot be had, nothing changes: every record is then
// handed over at once.
void start_gathering(Channel& channel, std::uint64_t file_offset);

// Hands over everything gathered and waits until the writer is done with it. Returns the native
// error of a refusal, here or at any earlier hand-over, that was not returned before, or 0.
int hand_over_all_gathered(Channel& channel);

// Lets the writer write what it was handed, then ends its thread, and lets the storage go.
void stop_gathering(Channel& channel);

// With the writer ended (stop_writer): writes the committed records of the part being filled up
// to file offset `end`, behind those on file. Returns 0 or the native error of a refusal, after
// which the file is cut behind its last whole record.
int write_gathered_up_to(Channel& channel, std::uint64_t end);

// Lets the writer write what it was handed, then ends its thread.
void stop_writer(Channel& channel);

// Where the last whole record on file ends, once the writer has ended.
std::uint64_t end_of_whole_records_on_file(const Channel& channel);

namespace detail {
// The slow path of gathered_room (channel_output.h): room after handing the part over.
char* gathered_room_after_hand_over(Channel& channel, std::size_t size, int& refusal);
}  // namespace detail

}  // namespace textio
