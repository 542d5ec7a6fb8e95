// Two files written in turn, record by record: replacing what they held, and what each holds
// after a refusal.
#include "textio/channels/interleaved_files.h"

#include "platform/platform.h"
#include "textio/channels/file_settling.h"
#include "textio/channels/gathered_output.h"

namespace textio {
namespace {

ChannelFailure refusal_on(Channel& channel, WriteFailure failure, int native_error) {
  return ChannelFailure{&channel, WriteStatus{failure, native_error}};
}

Channel& channel_of(int view_index) { return all_channels()[view_index]; }

// The failure a settlement leaves to report: its failed cut first.
ChannelFailure failure_of(const Settlement& settlement, Channel& otherwise, int native_error) {
  if (settlement.cut_failed >= 0)
    return refusal_on(channel_of(settlement.cut_failed), WriteFailure::refused, settlement.cut_error);
  if (settlement.first_refused >= 0) {
    return refusal_on(channel_of(settlement.first_refused), WriteFailure::refused, settlement.refused_error);
  }
  return refusal_on(otherwise, WriteFailure::refused, native_error);
}

}  // namespace

void write_in_turn(Channel& first, Channel& second) {
  first.partner = &second;
  first.turn = 0;
  second.partner = &first;
  second.turn = 1;
  first.view().turn.store(0);
  second.view().turn.store(1);
  first.view().partner.store(static_cast<int>(second.index));
  second.view().partner.store(static_cast<int>(first.index));
}

ChannelFailure begin_writing(Channel& channel) {
  Channel* partner = channel.partner;
  if (partner == nullptr || channel.pair_begun) return {};
  // Record by record, the partner would refuse its first record after this one reached its
  // file: neither is written, so that the pair keeps what it held.
  if (partner->read_only) return refusal_on(*partner, WriteFailure::read_only, 0);
  Channel* const in_turn[] = {channel.turn == 0 ? &channel : partner, channel.turn == 0 ? partner : &channel};
  for (Channel* each : in_turn) each->view().replacement.store(Replacement::pending);
  for (Channel* each : in_turn) {
    if (!each->cut_pending) continue;
    MainFileWork work;
    if (const int refused = platform::cut_at_offset(each->handle(), 0); refused != 0) {
      return refusal_on(*each, WriteFailure::refused, refused);
    }
  }
  for (Channel* each : in_turn) {
    each->view().replacement.store(Replacement::done);
    each->pair_begun = true;
    // Cut at the start already, behind no record.
    each->cut_pending = false;
  }
  return {};
}

ChannelFailure settle_refusal(Channel& channel, int native_error) {
  ChannelHandlerView& view = channel.view();
  if (view.refused.load() == 0) view.refused.store(native_error);
  Channel* partner = channel.partner;
  HandlerViews& views = handler_views();
  if (partner == nullptr || !can_settle_in_turn(view, partner->view())) {
    stop_writer(channel);
    if (!channel.positioned) return refusal_on(channel, WriteFailure::refused, view.refused.load());
    MainFileWork work;
    return failure_of(settle_alone(views, static_cast<int>(channel.index)), channel, native_error);
  }
  // With both writers ended, what is on file stays as it is until it is cut or completed here.
  stop_writer(channel);
  stop_writer(*partner);
  MainFileWork work;
  const Settlement settlement =
      settle_in_turn(views, static_cast<int>(channel.index), static_cast<int>(partner->index));
  return failure_of(settlement, channel, native_error);
}

}  // namespace textio
