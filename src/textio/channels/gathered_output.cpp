// Gathering the records of a positioned channel into large writes, made on a thread of its own.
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

// Where the last '\n' in the first `size` bytes at `offset` ends, or `otherwise`.
std::uint64_t last_record_end_in(const char* bytes, std::size_t size, std::uint64_t offset, std::uint64_t otherwise) {
  const std::size_t last_end = std::string_view(bytes, size).rfind('\n');
  return last_end == std::string_view::npos ? otherwise : offset + last_end + 1;
}

// After a refused write nothing more is written: the file is cut behind the last whole record
// that reached it, so that a write refused part of the way (a full disk) leaves no partial
// record. The refusal is stored first: from then on a handler leaves the file alone.
void refuse(Channel& channel, int native_error) {
  channel.view.refused.store(native_error);
  channel.view.finished.store(true);
  platform::cut_at_offset(channel.handle(), channel.gathered.last_record_end);
}

// Writes handed part number `number` at its offset, on the writer thread, or on the main thread
// when there is none. The parts reach the file in turn, each where the one before ended.
void write_part(Channel& channel, std::uint32_t number) {
  ChannelHandlerView& view = channel.view;
  GatheredOutput& gathered = channel.gathered;
  PartView& part = view.parts[number % gathered_part_count];
  if (!view.finished.load()) {
    const std::uint64_t offset = part.file_offset.load();
    const char* bytes = gathered.parts[number % gathered_part_count];
    view.in_transfer.store(true);
    const platform::IoResult put =
        platform::write_all_at(channel.handle(), bytes, gathered.write_size[number % gathered_part_count], offset);
    view.in_transfer.store(false);
    gathered.last_record_end = last_record_end_in(bytes, put.bytes, offset, gathered.last_record_end);
    if (put.failed()) refuse(channel, put.native_error);
  }
  // On file now, but for its last bytes, which the main thread copied to the next part before it
  // handed this one: a handler need not write it again.
  part.committed.store(0);
  view.parts_written.store(number + 1);
  platform::wake_all(view.parts_written);
}

void run_writer(void* argument) {
  Channel& channel = *static_cast<Channel*>(argument);
  GatheredOutput& gathered = channel.gathered;
  for (std::uint32_t number = channel.view.parts_written.load();;) {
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
void wait_for_writer(const ChannelHandlerView& view, std::uint32_t number) {
  for (std::uint32_t done = view.parts_written.load(); done < number; done = view.parts_written.load()) {
    platform::wait_while_equal(view.parts_written, done);
  }
}

// Hands the first `size` committed bytes of the part being filled to the writer. What follows
// them moves to the next part, which is filled next, once the writer is done with it.
void hand_over_part(Channel& channel, std::size_t size) {
  if (size == 0) return;
  ChannelHandlerView& view = channel.view;
  GatheredOutput& gathered = channel.gathered;
  const std::uint32_t number = gathered.handed.load();
  PartView& part = view.parts[number % gathered_part_count];
  PartView& next = view.parts[(number + 1) % gathered_part_count];
  const std::size_t committed = part.committed.load();
  if (number + 2 > gathered_part_count) wait_for_writer(view, number + 2 - gathered_part_count);
  // `next` is free now. A handler on this thread (a console event or a fault on POSIX; the
  // Windows console handler stops this thread first) never finds the flag set here. One on
  // another thread (a fault on a writer) may be writing `next` from its old committed size and
  // offset, which must not change under it. Why no lock is needed: the writer stored next's `committed` = 0 before
  // `parts_written`, which this thread has seen; the handler stores its flag before it loads
  // any `committed`; all of them are sequentially consistent. So either this load sees the
  // flag, and this thread never touches a part again, or the handler's loads come after the
  // writer's 0: it skips `next`, or finds the new offset and size stored below.
  while (handler_writing_parts().load() != 0) platform::wait_while_equal(handler_writing_parts(), 1);
  char* const next_bytes = gathered.parts[(number + 1) % gathered_part_count];
  std::memcpy(next_bytes, gathered.parts[number % gathered_part_count] + size, committed - size);
  next.file_offset.store(part.file_offset.load() + size);
  next.committed.store(committed - size);
  gathered.write_size[number % gathered_part_count] = size;
  gathered.handed.store(number + 1);
  if (gathered.writer) {
    ring_doorbell(gathered);
  } else {
    write_part(channel, number);
  }
}

// The native error of a refused write of the channel's records not returned before, or 0. A
// refusal is returned once: the run ends with it.
int unreturned_refusal(Channel& channel) {
  const int refused = channel.view.refused.load();
  if (refused == 0 || channel.gathered.refusal_returned) return 0;
  channel.gathered.refusal_returned = true;
  return refused;
}

}  // namespace

int hand_over_all_gathered(Channel& channel) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return 0;
  const std::uint32_t number = gathered.handed.load();
  if (!channel.view.finished.load()) {
    hand_over_part(channel, channel.view.parts[number % gathered_part_count].committed.load());
  }
  wait_for_writer(channel.view, gathered.handed.load());
  return unreturned_refusal(channel);
}

void start_gathering(Channel& channel, std::uint64_t file_offset) {
  // The parts together fill whole large pages, taken with one page fault each where the
  // system has large pages; the storage has room to start them on a large-page boundary.
  char* storage = static_cast<char*>(platform::allocate_large(gathered_size + large_page_size));
  if (storage == nullptr) return;  // hand every record over at once instead
  const auto start = reinterpret_cast<std::uintptr_t>(storage);
  char* parts = storage + ((large_page_size - start % large_page_size) % large_page_size);
  platform::advise_large_pages(parts, gathered_size);
  ChannelHandlerView& view = channel.view;
  GatheredOutput& gathered = channel.gathered;
  for (unsigned i = 0; i < gathered_part_count; ++i) {
    gathered.parts[i] = parts + i * gathered_capacity;
    view.parts[i].committed.store(0);
    view.parts[i].file_offset.store(file_offset);
    view.parts[i].bytes.store(gathered.parts[i]);
  }
  gathered.handed.store(0);
  view.parts_written.store(0);
  gathered.stopping.store(false);
  gathered.refusal_returned = false;
  gathered.last_record_end = file_offset;
  gathered.storage.reset(storage);
  gathered.capacity = gathered_capacity;
  // Without a thread of its own the main thread writes each part as it hands it over.
  std::unique_ptr<WriterThread> writer(new (std::nothrow) WriterThread);
  if (writer && writer->start(run_writer, &channel)) gathered.writer = std::move(writer);
}

void stop_writer(Channel& channel) {
  GatheredOutput& gathered = channel.gathered;
  if (!gathered.writer) return;
  gathered.stopping.store(true);
  ring_doorbell(gathered);
  gathered.writer->join();
  gathered.writer.reset();
}

void stop_gathering(Channel& channel) {
  stop_writer(channel);
  GatheredOutput& gathered = channel.gathered;
  gathered.capacity = 0;
  for (unsigned i = 0; i < gathered_part_count; ++i) {
    channel.view.parts[i].committed.store(0);
    channel.view.parts[i].bytes.store(nullptr);
    gathered.parts[i] = nullptr;
  }
  gathered.storage.reset();
}

int write_gathered_up_to(Channel& channel, std::uint64_t end) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0 || channel.view.finished.load()) return 0;
  const std::uint32_t number = gathered.handed.load();
  const PartView& part = channel.view.parts[number % gathered_part_count];
  const std::uint64_t offset = part.file_offset.load();
  const std::size_t committed = part.committed.load();
  if (end <= offset) return 0;
  const std::size_t size = end - offset < committed ? static_cast<std::size_t>(end - offset) : committed;
  const char* bytes = gathered.parts[number % gathered_part_count];
  const platform::IoResult put = platform::write_all_at(channel.handle(), bytes, size, offset);
  gathered.last_record_end = last_record_end_in(bytes, put.bytes, offset, gathered.last_record_end);
  if (!put.failed()) return 0;
  refuse(channel, put.native_error);
  gathered.refusal_returned = true;  // returned here
  return put.native_error;
}

std::uint64_t end_of_whole_records_on_file(const Channel& channel) {
  if (channel.gathered.capacity != 0) return channel.gathered.last_record_end;
  return channel.records.end_of(channel.records.records());
}

char* detail::gathered_room_after_hand_over(Channel& channel, std::size_t size, int& refusal) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return nullptr;
  if (channel.view.finished.load()) {
    refusal = unreturned_refusal(channel);
    return nullptr;
  }
  if (size > gathered.capacity - page_size) {
    // Too long to gather: it follows the gathered records at once.
    refusal = hand_over_all_gathered(channel);
    return nullptr;
  }
  const PartView& part = channel.view.parts[gathered.handed.load() % gathered_part_count];
  const std::size_t committed = part.committed.load();
  if (committed + size > gathered.capacity) {
    // Up to the last page boundary that the gathered records reach, when they reach one.
    const std::uint64_t end = part.file_offset.load() + committed;
    const std::size_t beyond_boundary = static_cast<std::size_t>(end % page_size);
    hand_over_part(channel, committed > beyond_boundary ? committed - beyond_boundary : committed);
    refusal = unreturned_refusal(channel);
    if (refusal != 0) return nullptr;
  }
  const std::uint32_t number = gathered.handed.load();
  return gathered.parts[number % gathered_part_count] +
         channel.view.parts[number % gathered_part_count].committed.load();
}

}  // namespace textio
