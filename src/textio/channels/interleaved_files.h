// Two files written in turn, record by record: replacing what they held, and what each holds
// after a refusal.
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

// Before the first record of either of two files written in turn: both lose what they held,
// so that no ending leaves this run's records in one beside an earlier run's in the other. A
// file connected for reading alone refuses the pair's first record before either is touched
// (write_to_read_only on it), and a cut that is refused ends the run on its file
// (write_error), with nothing of this run written. Nothing for any other channel, or once done.
ChannelFailure begin_writing(Channel& channel);

// Ends the writing of `channel`, whose write was refused with `native_error`, and of the
// channel written in turn with it, leaving them as record-by-record writing would have left
// them (completing the other may be refused too). Returns what to report: a cut that failed,
// which leaves a file longer than it should be, or else the refusal that record-by-record
// writing meets first. Both files are finished afterwards: nothing more is written to them.
ChannelFailure settle_refusal(Channel& channel, int native_error);

}  // namespace textio
