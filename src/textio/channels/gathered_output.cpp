// Gathering the records of a positioned channel into large writes, made on a thread of its own.
#include "textio/channels/gathered_output.h"

#include <cstring>
#include <new>

#include "platform/platform.h"
#include "textio/channels/channel.h"
#include "textio/channels/interleaved_files.h"

namespace textio {
namespace {

constexpr std::size_t gathered_capacity = 1 << 20;
constexpr std::size_t page_size = 4096;                        // file pages: a page written whole is written once
constexpr std::size_t large_page_size = std::size_t{2} << 20;  // the usual large page
constexpr std::size_t gathered_size = gathered_part_count * gathered_capacity;
static_assert(gathered_size % large_page_size == 0, "the parts fill whole large pages");

// Writes handed part number `number` at its offset, on the writer thread (whose busy flag is
// `busy`), or on the main thread when there is none. The parts reach the file in turn, each
// where the one before ended. False when a handler has taken the files over: the part is then
// left to it.
bool write_part(Channel& channel, std::uint32_t number, std::atomic<bool>& busy) {
  ChannelHandlerView& view = channel.view();
  GatheredOutput& gathered = channel.gathered;
  PartView& part = view.parts[number % gathered_part_count];
  if (!begin_file_work(busy)) return false;
  // After a refusal nothing more is written: the settling decides what the file keeps.
  if (view.refused.load() == 0) {
    const std::uint64_t offset = part.file_offset.load();
    const char* bytes = gathered.parts[number % gathered_part_count];
    view.in_transfer.store(true);
    const platform::IoResult put =
        platform::write_all_at(channel.handle(), bytes, gathered.write_size[number % gathered_part_count], offset);
    view.in_transfer.store(false);
    view.whole_end.store(last_record_end_in(bytes, put.bytes, offset, view.whole_end.load()));
    if (put.failed()) view.refused.store(put.native_error);
  }
  end_file_work(busy);
  // On file now, but for its last bytes, which the main thread copied to the next part before it
  // handed this one: a handler need not write it again.
  part.committed.store(0);
  view.parts_written.store(number + 1);
  platform::wake_all(view.parts_written);
  return true;
}

void run_writer(void* argument) {
  Channel& channel = *static_cast<Channel*>(argument);
  GatheredOutput& gathered = channel.gathered;
  ChannelHandlerView& view = channel.view();
  view.writer_thread.store(platform::current_thread_token());
  for (std::uint32_t number = view.parts_written.load();;) {
    // Read before what it announces, so that a ring after these loads ends the wait.
    const std::uint32_t bell = gathered.doorbell.load();
    if (number != gathered.handed.load()) {
      if (!write_part(channel, number++, view.writer_busy)) return;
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
  ChannelHandlerView& view = channel.view();
  GatheredOutput& gathered = channel.gathered;
  const std::uint32_t number = gathered.handed.load();
  if (number + 2 > gathered_part_count) wait_for_writer(view, number + 2 - gathered_part_count);
  {
    // `next` is free now, but a handler on another thread (a fault on a writer) may be writing
    // the parts from their committed sizes and offsets, which must not change under it: this
    // is file work, which such a handler waits for, and which it stops for good. A handler on
    // this thread (a signal) may interrupt it anywhere: the bytes are copied before the offset
    // and the size that show them, so the views always describe whole records at their place.
    MainFileWork work;
    PartView& part = view.parts[number % gathered_part_count];
    PartView& next = view.parts[(number + 1) % gathered_part_count];
    const std::size_t committed = part.committed.load();
    char* const next_bytes = gathered.parts[(number + 1) % gathered_part_count];
    std::memcpy(next_bytes, gathered.parts[number % gathered_part_count] + size, committed - size);
    next.file_offset.store(part.file_offset.load() + size);
    next.committed.store(committed - size);
    gathered.write_size[number % gathered_part_count] = size;
    gathered.handed.store(number + 1);
  }
  if (gathered.writer) {
    ring_doorbell(gathered);
  } else if (!write_part(channel, number, handler_views().workers.main_busy)) {
    platform::wait_for_the_end();
  }
}

}  // namespace

bool unsettled_refusal(const Channel& channel) {
  return channel.view().refused.load() != 0 && channel.view().stage.load() != FileStage::finished;
}

ChannelFailure complete_writes(Channel& channel) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return {};
  const std::uint32_t number = gathered.handed.load();
  if (channel.view().stage.load() == FileStage::writing && channel.view().refused.load() == 0) {
    hand_over_part(channel, channel.view().parts[number % gathered_part_count].committed.load());
  }
  wait_for_writer(channel.view(), gathered.handed.load());
  if (unsettled_refusal(channel)) return settle_refusal(channel, channel.view().refused.load());
  return {};
}

ChannelFailure complete_all_writes() {
  for (Channel& each : all_channels()) {
    if (!each.connected()) continue;
    if (const ChannelFailure failure = complete_writes(each); !failure.ok()) return failure;
  }
  return {};
}

void start_gathering(Channel& channel, std::uint64_t file_offset) {
  // The parts together fill whole large pages, taken with one page fault each where the
  // system has large pages; the storage has room to start them on a large-page boundary.
  char* storage = static_cast<char*>(platform::allocate_large(gathered_size + large_page_size));
  if (storage == nullptr) return;  // hand every record over at once instead
  const auto start = reinterpret_cast<std::uintptr_t>(storage);
  char* parts = storage + ((large_page_size - start % large_page_size) % large_page_size);
  platform::advise_large_pages(parts, gathered_size);
  ChannelHandlerView& view = channel.view();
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
  channel.view().writer_thread.store(0);
}

void stop_gathering(Channel& channel) {
  stop_writer(channel);
  GatheredOutput& gathered = channel.gathered;
  gathered.capacity = 0;
  for (unsigned i = 0; i < gathered_part_count; ++i) {
    channel.view().parts[i].committed.store(0);
    channel.view().parts[i].bytes.store(nullptr);
    gathered.parts[i] = nullptr;
  }
  gathered.storage.reset();
}

char* detail::gathered_room_after_hand_over(Channel& channel, std::size_t size, ChannelFailure& failure) {
  GatheredOutput& gathered = channel.gathered;
  if (gathered.capacity == 0) return nullptr;
  if (channel.view().refused.load() != 0 || channel.view().stage.load() != FileStage::writing) {
    if (unsettled_refusal(channel)) failure = settle_refusal(channel, channel.view().refused.load());
    return nullptr;
  }
  if (size > gathered.capacity - page_size) {
    // Too long to gather: it follows the gathered records at once.
    failure = complete_writes(channel);
    return nullptr;
  }
  const PartView& part = channel.view().parts[gathered.handed.load() % gathered_part_count];
  const std::size_t committed = part.committed.load();
  if (committed + size > gathered.capacity) {
    // Up to the last page boundary that the gathered records reach, when they reach one.
    const std::uint64_t end = part.file_offset.load() + committed;
    const std::size_t beyond_boundary = static_cast<std::size_t>(end % page_size);
    hand_over_part(channel, committed > beyond_boundary ? committed - beyond_boundary : committed);
    if (unsettled_refusal(channel)) {
      failure = settle_refusal(channel, channel.view().refused.load());
      return nullptr;
    }
  }
  const std::uint32_t number = gathered.handed.load();
  return gathered.parts[number % gathered_part_count] +
         channel.view().parts[number % gathered_part_count].committed.load();
}

}  // namespace textio
