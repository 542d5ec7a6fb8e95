// What the handlers may see of the channels: lock-free atomics in a fixed table, and nothing else.
#include "textio/channels/handler_views.h"

#include <string_view>

namespace textio {
namespace {

// Static, so that a handler needs nothing allocated or initialised at run time.
ChannelHandlerView views[channel_count];
std::atomic<std::uint32_t> handler_writing{0};

// Writes the committed records of one channel's parts in file order; after a refusal the file
// is cut behind the last whole record that reached it, and no later part is written, which
// would leave a gap. Positioned, so that a write this handler interrupted, or the writer
// thread is making, may be repeated over the same bytes.
void hand_over(ChannelHandlerView& view) {
  const std::uint32_t first = view.parts_written.load();
  for (std::uint32_t number = first; number != first + gathered_part_count; ++number) {
    const PartView& part = view.parts[number % gathered_part_count];
    const std::size_t size = part.committed.load();
    if (size == 0) continue;
    const char* bytes = part.bytes.load();
    const std::uint64_t offset = part.file_offset.load();
    const platform::IoResult put = platform::write_all_at(view.handle.load(), bytes, size, offset);
    if (!put.failed()) continue;
    const std::size_t last_end = std::string_view(bytes, put.bytes).rfind('\n');
    const std::uint64_t whole = last_end == std::string_view::npos ? offset : offset + last_end + 1;
    view.refused.store(put.native_error);
    view.finished.store(true);
    platform::cut_at_offset(view.handle.load(), whole);
    return;
  }
}

}  // namespace

ChannelHandlerView (&channel_views())[channel_count] { return views; }

std::atomic<std::uint32_t>& handler_writing_parts() { return handler_writing; }

void hand_over_committed_records_signal_safe() {
  handler_writing.store(1);
  for (ChannelHandlerView& view : views) {
    if (!view.connected.load() || view.finished.load()) continue;
    hand_over(view);
  }
}

void close_channels_signal_safe() {
  hand_over_committed_records_signal_safe();
  for (ChannelHandlerView& view : views) {
    if (!view.connected.load() || view.standard_stream.load() || view.in_transfer.load()) continue;
    view.connected.store(false);
    platform::close_handle(view.handle.load());
  }
}

}  // namespace textio
