// The one owner of a refusal: what the files hold once their writing has ended.
#include "textio/channels/file_settling.h"

#include <cstdint>

#include "platform/platform.h"
#include "textio/channels/handler_views.h"

namespace textio {
namespace {

// What one file holds for the settling.
struct Standing {
  int index;
  ChannelHandlerView* view;
  std::int64_t records;  // whole records on file
  int refused;           // the native error of its refusal, or 0
};

Standing standing_of(HandlerViews& views, int index) {
  ChannelHandlerView& view = views.channels[index];
  return Standing{index, &view, view.records.whole_records_in(view.whole_end.load()), view.refused.load()};
}

std::int64_t smaller(std::int64_t a, std::int64_t b) { return a < b ? a : b; }

// Fixes the length each file of the pair keeps, as FilePair says.
void fix_targets(Standing first, Standing second, Settlement& settlement) {
  std::int64_t keep_first = first.records, keep_second = second.records;
  if (first.refused != 0 || second.refused != 0) {
    // Record by record, the first file's record i is written at 2i, the second's at 2i + 1.
    const bool first_met_first =
        first.refused != 0 && (second.refused == 0 || 2 * first.records < 2 * second.records + 1);
    const Standing& met = first_met_first ? first : second;
    if (first_met_first) {
      keep_second = smaller(second.records, first.records);
    } else {
      keep_first = smaller(first.records, second.records + 1);
    }
    settlement.first_refused = met.index;
    settlement.refused_error = met.refused;
  } else {
    keep_second = smaller(keep_second, keep_first);
    keep_first = smaller(keep_first, keep_second + 1);
  }
  first.view->target_end.store(first.view->records.end_of(keep_first));
  second.view->target_end.store(second.view->records.end_of(keep_second));
  first.view->stage.store(FileStage::settling);
  second.view->stage.store(FileStage::settling);
}

// Cuts a disk file at `end`; a failure is noted in `settlement` when it is the first.
void cut_at(HandlerViews& views, int index, std::uint64_t end, Settlement& settlement) {
  ChannelHandlerView& view = views.channels[index];
  if (!view.disk_file.load()) return;
  const int refused = platform::cut_at_offset(view.handle.load(), end);
  if (refused != 0 && settlement.cut_failed < 0) {
    settlement.cut_failed = index;
    settlement.cut_error = refused;
  }
}

void finish(ChannelHandlerView& view) { view.stage.store(FileStage::finished); }

}  // namespace

void write_committed_records(ChannelHandlerView& view) {
  if (view.refused.load() != 0 || view.stage.load() != FileStage::writing) return;
  const std::uint32_t first = view.parts_written.load();
  for (std::uint32_t number = first; number != first + gathered_part_count; ++number) {
    const PartView& part = view.parts[number % gathered_part_count];
    const std::size_t size = part.committed.load();
    if (size == 0) continue;
    const char* bytes = part.bytes.load();
    const std::uint64_t offset = part.file_offset.load();
    const platform::IoResult put = platform::write_all_at(view.handle.load(), bytes, size, offset);
    if (!put.failed()) {
      view.whole_end.store(offset + size);
      continue;
    }
    // No later part is written, which would leave a gap.
    view.whole_end.store(last_record_end_in(bytes, put.bytes, offset, view.whole_end.load()));
    view.refused.store(put.native_error);
    return;
  }
}

bool pair_can_be_settled(const HandlerViews& views) {
  const int first = views.pair.first.load(), second = views.pair.second.load();
  if (first < 0 || second < 0 || !views.connected[first].load() || !views.connected[second].load()) return false;
  const ChannelHandlerView &a = views.channels[first], &b = views.channels[second];
  return a.positioned.load() && b.positioned.load() && a.records.known() && b.records.known();
}

Settlement settle_pair(HandlerViews& views) {
  Settlement settlement;
  const int first = views.pair.first.load(), second = views.pair.second.load();
  ChannelHandlerView& a = views.channels[first];
  ChannelHandlerView& b = views.channels[second];
  if (a.stage.load() == FileStage::finished && b.stage.load() == FileStage::finished) return settlement;
  const Replacement replaced = views.pair.replacement.load();
  // Nothing of this run reached either file: both keep what they held.
  if (replaced == Replacement::none) return settlement;
  if (replaced == Replacement::pending) {
    // Their earlier content was being removed, before either got a record: both lose it.
    cut_at(views, first, 0, settlement);
    cut_at(views, second, 0, settlement);
    views.pair.replacement.store(Replacement::done);
    finish(a);
    finish(b);
    return settlement;
  }
  if (a.stage.load() != FileStage::settling || b.stage.load() != FileStage::settling) {
    write_committed_records(a);
    write_committed_records(b);
    fix_targets(standing_of(views, first), standing_of(views, second), settlement);
  }
  cut_at(views, first, a.target_end.load(), settlement);
  cut_at(views, second, b.target_end.load(), settlement);
  finish(a);
  finish(b);
  return settlement;
}

Settlement settle_alone(HandlerViews& views, int index) {
  Settlement settlement;
  ChannelHandlerView& view = views.channels[index];
  if (view.stage.load() == FileStage::finished) return settlement;
  write_committed_records(view);
  if (const int refused = view.refused.load(); refused != 0) {
    settlement.first_refused = index;
    settlement.refused_error = refused;
    // A write refused part of the way leaves no partial record.
    cut_at(views, index, view.whole_end.load(), settlement);
  }
  finish(view);
  return settlement;
}

}  // namespace textio
