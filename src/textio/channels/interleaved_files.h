// Two files written in turn, record by record, and what each holds after a refusal.
#pragma once

#include "textio/channels/channel.h"
#include "textio/channels/write_status.h"

namespace textio {

// Declares that records go to `first` and `second` in turn, first then second, from their next
// records on. Gathering lets the two files' writes run apart; after a refusal on either, the
// other is cut or completed so that the two hold what writing them record by record would have
// left: the refusal that such writing meets first decides, and the file it was met on holds as
// many records as the other, or one fewer when it is the second.
void write_in_turn(Channel& first, Channel& second);

// Ends the writing of `channel`, whose write was refused with `native_error`, and of the
// channel written in turn with it, leaving them as record-by-record writing would have left
// them (completing the other may be refused too). Returns the refusal to report: the one
// record-by-record writing meets first. Both files are finished afterwards: nothing more is
// written to them.
ChannelFailure settle_refusal(Channel& channel, int native_error);

}  // namespace textio
