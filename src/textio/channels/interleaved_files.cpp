// Two files written in turn, record by record, and what each holds after a refusal.
#include "textio/channels/interleaved_files.h"

#include <cstdint>

#include "platform/platform.h"
#include "textio/channels/gathered_output.h"

namespace textio {
namespace {

// What a file holds once its writing has ended.
struct Standing {
  Channel* channel;
  std::int64_t records;  // whole records on file
  int refused;           // the native error of its refusal, or 0
};

Standing standing_of(Channel& channel) {
  return Standing{&channel, channel.records.whole_records_in(end_of_whole_records_on_file(channel)),
                  channel.view.refused.load()};
}

// Where record-by-record writing meets a refusal after `records` records of a file of `turn`:
// the files' records alternate, first file's record i at 2i, the second's at 2i + 1.
std::int64_t position_of_refusal(const Standing& file) { return 2 * file.records + file.channel->turn; }

void finish(Channel& channel) { channel.view.finished.store(true); }

ChannelFailure refusal_of(const Standing& file) {
  return ChannelFailure{file.channel, WriteStatus{WriteFailure::refused, file.refused}};
}

// The two files can be brought into step only when both are written at known offsets.
bool can_settle(const Channel& channel, const Channel* partner) {
  return partner != nullptr && partner->connected() && channel.positioned && partner->positioned &&
         channel.records.known() && partner->records.known();
}

}  // namespace

void write_in_turn(Channel& first, Channel& second) {
  first.partner = &second;
  first.turn = 0;
  second.partner = &first;
  second.turn = 1;
}

ChannelFailure settle_refusal(Channel& channel, int native_error) {
  if (channel.view.refused.load() == 0) channel.view.refused.store(native_error);
  finish(channel);
  Channel* partner = channel.partner;
  if (!can_settle(channel, partner)) {
    stop_writer(channel);
    return ChannelFailure{&channel, WriteStatus{WriteFailure::refused, channel.view.refused.load()}};
  }
  // With both writers ended, what is on file stays as it is until it is cut or completed here.
  stop_writer(channel);
  stop_writer(*partner);
  Standing first = standing_of(channel);
  Standing other = standing_of(*partner);
  if (other.refused != 0 && position_of_refusal(other) < position_of_refusal(first)) std::swap(first, other);
  for (;;) {
    // The other file holds the records whose turn came before the first refusal.
    const std::int64_t wanted = first.records + (other.channel->turn < first.channel->turn ? 1 : 0);
    Channel& to_settle = *other.channel;
    if (other.records >= wanted) {
      if (to_settle.disk_file) platform::cut_at_offset(to_settle.handle(), to_settle.records.end_of(wanted));
      break;
    }
    const int refused = write_gathered_up_to(to_settle, to_settle.records.end_of(wanted));
    if (refused == 0) break;
    // Completing it was refused before the first refusal's turn came: that refusal is met first,
    // and the file that was first gives back what came after it.
    other = standing_of(to_settle);
    std::swap(first, other);
  }
  finish(*first.channel);
  finish(*other.channel);
  // Each refusal is returned once: the one returned here is the one the run reports.
  first.channel->gathered.refusal_returned = true;
  other.channel->gathered.refusal_returned = true;
  return refusal_of(first);
}

}  // namespace textio
