// The two files written in turn (FilePair, file_settling.h) from the main thread's side:
// pairing them, replacing what they held, and settling a refusal on either.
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

// The other channel of the pair, or nullptr when `channel` is in none.
Channel* partner_of(const Channel& channel) {
  const int partner = handler_views().pair.partner_of(static_cast<int>(channel.index));
  return partner < 0 ? nullptr : &channel_of(partner);
}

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

void pair_files(Channel& first, Channel& second) {
  FilePair& pair = handler_views().pair;
  pair.replacement.store(Replacement::none);
  pair.first.store(static_cast<int>(first.index));
  pair.second.store(static_cast<int>(second.index));
}

ChannelFailure begin_writing(Channel& channel) {
  FilePair& pair = handler_views().pair;
  Channel* partner = partner_of(channel);
  if (partner == nullptr || pair.replacement.load() == Replacement::done) return {};
  // Record by record, the partner would refuse its first record after this one reached its
  // file: neither is written, so that the pair keeps what it held.
  if (partner->read_only) return refusal_on(*partner, WriteFailure::read_only, 0);
  Channel* const in_turn[] = {&channel_of(pair.first.load()), &channel_of(pair.second.load())};
  pair.replacement.store(Replacement::pending);
  for (Channel* each : in_turn) {
    if (!each->cut_pending) continue;
    MainFileWork work;
    if (const int refused = platform::cut_at_offset(each->handle(), 0); refused != 0) {
      return refusal_on(*each, WriteFailure::refused, refused);
    }
  }
  pair.replacement.store(Replacement::done);
  // Cut at the start already, behind no record.
  for (Channel* each : in_turn) each->cut_pending = false;
  return {};
}

ChannelFailure settle_refusal(Channel& channel, int native_error) {
  ChannelHandlerView& view = channel.view();
  if (view.refused.load() == 0) view.refused.store(native_error);
  Channel* partner = partner_of(channel);
  HandlerViews& views = handler_views();
  if (partner == nullptr || !pair_can_be_settled(views)) {
    stop_writer(channel);
    if (!channel.positioned()) return refusal_on(channel, WriteFailure::refused, view.refused.load());
    MainFileWork work;
    return failure_of(settle_alone(views, static_cast<int>(channel.index)), channel, native_error);
  }
  // With both writers ended, what is on file stays as it is until it is cut or completed here.
  stop_writer(channel);
  stop_writer(*partner);
  MainFileWork work;
  return failure_of(settle_pair(views), channel, native_error);
}

}  // namespace textio
