// Gathering the records of a disk file into large writes, made on a writer thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "textio/channels/writer_thread.h"

namespace textio {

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
  std::unique_ptr<WriterThread> writer;  // nullptr while the main thread writes the parts itself
};

// Starts gathering the records of a disk file whose next record goes at `file_offset`. When
// the memory for it cannot be had, nothing changes: every record is then handed over at once.
void start_gathering(Channel& channel, std::uint64_t file_offset);

// Hands over everything gathered and waits until the writer is done with it. Returns the native
// error of a refusal, here or at any earlier hand-over, that was not returned before, or 0.
int hand_over_all_gathered(Channel& channel);

// The gathered records of `channel` now go to the file at once, behind what is on file.
void record_written_at_once(Channel& channel, std::size_t size);

// Lets the writer write what it was handed, then ends its thread.
void stop_writer(GatheredOutput& gathered);

// Ends the writer and lets the storage go: a channel connected again starts afresh.
void stop_gathering(GatheredOutput& gathered);

// Writes every committed record of every channel to its file with positioned writes, ignoring
// refusals. Signal-safe: for handlers that end the process.
void hand_over_committed_records_signal_safe();

namespace detail {
// The slow path of gathered_room (channel_output.h): room after handing the part over.
char* gathered_room_after_flush(Channel& channel, std::size_t size, int& refusal);
}  // namespace detail

}  // namespace textio
