// Gathering the records of a disk file into large writes, made on a writer thread of its own.
#include "textio/channels/gathered_output.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/platform.h"
#include "textio/channels/channel.h"

namespace textio {

namespace {

constexpr std::size_t gathered_capacity = 1 << 20;
constexpr std::size_t page_size = 4096;  // file pages: a page written whole is written once
constexpr std::size_t large_page_size = std::size_t{2} << 20;  // the usual large page
constexpr std::size_t gathered_size = gathered_part_count * gathered_capacity;
static_assert(gathered_size % large_page_size == 0, "the parts fill whole large pages");

// Set by a handler before it reads the gathered parts; see hand_over_part.
std::atomic<std::uint32_t> handler_writing_parts{0};

// Writes handed part number `number` to the file, on the writer thread, or on the main thread
// when there is none. The parts reach the file in turn, each where the one before ended. After a
// refusal nothing more is written: the file is cut behind the last whole record that reached it,
// so that a write refused part of the way (a full disk) leaves no partial record, and `refused`
// tells the main thread, which reports it.
void write_part(Channel& channel, std::uint32_t number) {
  GatheredOutput& gathered = channel.gathered;
  GatheredPart& part = gathered.parts[number % gathered_part_count];
  if (gathered.refused.load() == 0) {
    const std::uint64_t offset = part.file_offset.load();
    const platform::IoResult put = transfer(channel, part.bytes, part.write_size);
    const std::size_t last_end = std::string_view(part.bytes, put.bytes).rfind('\n');
    if (last_end != std::string_view::npos) gathered.last_record_end = offset + last_end + 1;
    if (put.failed()) {
      // Before the cut: from here on a handler leaves the file alone.
      gathered.refused.store(put.native_error);
      platform::cut_at_offset(channel.handle, gathered.last_record_end);
    }
  }
  // On file now, but for its last bytes, which the main thread copied to the next part before it
  // handed this one: a handler need not write it again.
  part.committed.store(0);
  gathered.written.store(number + 1);
  platform::wake_all(gathered.written);
}

void run_writer(void* argument) {
  Channel& channel = *static_cast<Channel*>(argument);
  GatheredOutput& gathered = channel.gathered;
  for (std::uint32_t number = gathered.written.load();;) {
    // Read before what it announces, so that a ring after these loads ends the wait.
    const std::uint32_t bell = gathered.doorbell.load();
    if (number != gathered.handed.load()) {
      write_part(channel, number++);
    } else if (gathered.stopping.load()) {
      return;
    } else {
      platform::wait_while_equal(gathered.doorbell, bell);
    }
  }
}

void ring_doorbell(GatheredOutput& gathered) {
  gathered.doorbell.fetch_add(1);
  platform::wake_all(gathered.doorbell);
}

// Waits until the writer is done with every part numbered below `number`.
void wait_for_writer(const GatheredOutput& gathered, std::uint32_t number) {
  for (std::uint32_t done = gathered.written.load(); done < number; done = gathered.written.load()) {
    platform::wait_while_equal(gathered.written, done);
  }
}

}  // namespace

void stop_writer(GatheredOutput& gathered) {
  if (!gathered.writer) return;
  gathered.stopping.store(true);
  ring_doorbell(gathered);
  gathered.writer->join();
  gathered.writer.reset();
}

void stop_gathering(GatheredOutput& gathered) {
  stop_writer(gathered);
  gathered.capacity = 0;
  for (GatheredPart& part : gathered.parts) {
    part.bytes = nullptr;
    part.committed.store(0);
  }
  gathered.storage.reset();
}

namespace {

// Hands the first `size` committed bytes of the part being filled to the writer. What follows
// them moves to the next part, which is filled next, once the writer is done with it.
void hand_over_part(Channel& channel, std::size_t size) {
  if (size == 0) return;
  GatheredOutput& gathered = channel.gathered;
  const std::uint32_t number = gathered.handed.load();
  GatheredPart& part = gathered.parts[number % gathered_part_count];
  GatheredPart& next = gathered.parts[(number + 1) % gathered_part_count];
  const std::size_t committed = part.committed.load();
  if (number + 2 > gathered_part_count) wait_for_writer(gathered, number + 2 - gathered_part_count);
  // `next` is free now. On POSIX a handler runs on this thread, so this loop never waits. On
  // Windows it runs on a thread of its own and may be writing `next` from its old committed size
  // and offset, which must not change under it. Why no lock is needed: the writer stored next's
  // `committed` = 0 before `written`, which this thread has seen; the handler stores its flag
  // before it loads any `committed`; all of them are sequentially consistent. So either this
  // load sees the flag, and this thread never touches a part again, or the handler's loads come
  // after the writer's 0: it skips `next`, or finds the new offset and size stored below.
  while (handler_writing_parts.load() != 0) platform::wait_while_equal(handler_writing_parts, 1);
  std::memcpy(next.bytes, part.bytes + size, committed - size);
  next.file_offset.store(part.file_offset.load() + size);
  next.committed.store(committed - size);
  part.write_size = size;
  gathered.handed.store(number + 1);
  if (gathered.writer) {
    ring_doorbell(gathered);
  } else {
    write_part(channel, number);
  }
}

// The native error of a refused write of the channel's gathered records that is not reported
// yet, or 0. A refusal is reported once: the run ends with it.
int unreported_refusal(GatheredOutput& gathered) {
  const int refused = gathered.refused.load();
  if (refused == 0 || gathered.refusal_reported) return 0;
  gathered.refusal_reported = true;
  return refused;
}

}  // namespace

int hand_over_all_gathered(Channel& channel) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return 0;
  const std::uint32_t number = gathered.handed.load();
  hand_over_part(channel, gathered.parts[number % gathered_part_count].committed.load());
  wait_for_writer(gathered, gathered.handed.load());
  return unreported_refusal(gathered);
}

void start_gathering(Channel& channel, std::uint64_t file_offset) {
  // The parts together fill whole large pages, taken with one page fault each where the
  // system has large pages; the storage has room to start them on a large-page boundary.
  char* storage = static_cast<char*>(platform::allocate_large(gathered_size + large_page_size));
  if (storage == nullptr) return;  // hand every record over at once instead
  const auto start = reinterpret_cast<std::uintptr_t>(storage);
  char* parts = storage + ((large_page_size - start % large_page_size) % large_page_size);
  platform::advise_large_pages(parts, gathered_size);
  GatheredOutput& gathered = channel.gathered;
  for (unsigned i = 0; i < gathered_part_count; ++i) {
    gathered.parts[i].bytes = parts + i * gathered_capacity;
    gathered.parts[i].committed.store(0);
    gathered.parts[i].file_offset.store(file_offset);
  }
  gathered.handed.store(0);
  gathered.written.store(0);
  gathered.stopping.store(false);
  gathered.refused.store(0);
  gathered.refusal_reported = false;
  gathered.last_record_end = file_offset;
  gathered.storage.reset(storage);
  gathered.capacity = gathered_capacity;
  // Without a thread of its own the main thread writes each part as it hands it over.
  std::unique_ptr<WriterThread> writer(new (std::nothrow) WriterThread);
  if (writer && writer->start(run_writer, &channel)) gathered.writer = std::move(writer);
}

void record_written_at_once(Channel& channel, std::size_t size) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return;
  // After the gathered records, all on file now: the records gathered next go behind it.
  GatheredPart& part = gathered.parts[gathered.handed.load() % gathered_part_count];
  part.file_offset.store(part.file_offset.load() + size);
  gathered.last_record_end = part.file_offset.load();
}

void hand_over_committed_records_signal_safe() {
  handler_writing_parts.store(1);
  for (Channel& each : all_channels()) {
    if (!each.connected) continue;
    const GatheredOutput& gathered = each.gathered;
    // A refused file was cut behind its last whole record, which stays its end.
    if (gathered.refused.load() != 0) continue;
    // Every part that holds records, in file order, so that a write refused part of the way
    // leaves no gap. Positioned, so that a write that this handler interrupted, or that the
    // writer thread is making, may be repeated over the same bytes.
    const std::uint32_t first = gathered.written.load();
    for (std::uint32_t number = first; number != first + gathered_part_count; ++number) {
      const GatheredPart& part = gathered.parts[number % gathered_part_count];
      const std::size_t size = part.committed.load();
      if (size == 0) continue;
      platform::write_all_at(each.handle, part.bytes, size, part.file_offset.load());
    }
  }
}

char* detail::gathered_room_after_flush(Channel& channel, std::size_t size, int& refusal) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return nullptr;
  if (size > gathered.capacity - page_size) {
    // Too long to gather: it follows the gathered records at once.
    refusal = hand_over_all_gathered(channel);
    return nullptr;
  }
  const GatheredPart& part = gathered.parts[gathered.handed.load() % gathered_part_count];
  const std::size_t committed = part.committed.load();
  if (committed + size > gathered.capacity) {
    // Up to the last page boundary that the gathered records reach, when they reach one.
    const std::uint64_t end = part.file_offset.load() + committed;
    const std::size_t beyond_boundary = static_cast<std::size_t>(end % page_size);
    hand_over_part(channel, committed > beyond_boundary ? committed - beyond_boundary : committed);
    refusal = unreported_refusal(gathered);
    if (refusal != 0) return nullptr;
  }
  const GatheredPart& room = gathered.parts[gathered.handed.load() % gathered_part_count];
  return room.bytes + room.committed.load();
}

}  // namespace textio
