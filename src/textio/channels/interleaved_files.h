// The two files written in turn (FilePair, file_settling.h) from the main thread's side:
// pairing them, replacing what they held, and settling a refusal on either.
#pragma once

#include "textio/channels/channel.h"
#include "textio/channels/write_status.h"

namespace textio {

// Pairs `first` and `second`: from their next records on, records go to them in turn, first
// then second, and whatever ends their writing leaves them as FilePair says.
void pair_files(Channel& first, Channel& second);

// Before the first record of either file of the pair: both lose what they held. A file
// connected for reading alone refuses the pair's first record before either is touched
// (write_to_read_only on it), and a cut that is refused ends the run on its file
// (write_error), with nothing of this run written. Nothing for a channel outside the pair, or
// once done.
ChannelFailure begin_writing(Channel& channel);

// Ends the writing of `channel`, whose write was refused with `native_error`, and of the other
// file of its pair, leaving them as FilePair says (completing the other may be refused too).
// Returns what to report: a cut that failed, which leaves a file longer than it should be, or
// else the refusal that record-by-record writing meets first. Both files are finished
// afterwards: nothing more is written to them.
ChannelFailure settle_refusal(Channel& channel, int native_error);

}  // namespace textio
