// The one owner of a refusal: what the files hold once their writing has ended.
//
// The main thread and every handler finish files through these functions alone, so that a
// handler arriving while the main thread settles a refusal takes up the same steps. The steps
// are seen in the views (handler_views.h): a refusal is published in `refused` (with the end of
// the whole records that reached the file in `whole_end`) by whoever met it, and nothing cuts
// the file then; settling writes the committed records that the other file still lacks, fixes
// the length each file keeps (`target_end`, stage `settling`), cuts both files there, and only
// then marks them `finished`. Each step may be taken again over the same bytes, so a handler
// that interrupts it anywhere and takes it up from the stage it finds leaves the same files.
//
// Every function here is signal-safe and expects nothing else to write the files meanwhile: the
// main thread calls them with the writers ended, a handler once it has taken the files over.
#pragma once

#include "textio/channels/handler_views.h"

namespace textio {

// What settling found: the refusal that record-by-record writing meets first, and a cut that
// failed. Views are given by their index; -1 for none.
struct Settlement {
  int first_refused = -1;
  int refused_error = 0;
  int cut_failed = -1;
  int cut_error = 0;
};

// Writes the committed records of a file that was not refused, part after part in file order.
// A refused write is published as the file's refusal and ends its writing.
void write_committed_records(ChannelHandlerView& view);

// True when the two files of views `first` and `second` can be brought into step: both
// connected and written at known offsets, with record sizes that are known.
bool can_settle_in_turn(const ChannelHandlerView& first, const ChannelHandlerView& second);

// Settles the two files written in turn (their views `first` and `second`, either order): their
// committed records are written, and they are cut where record-by-record writing would have
// left them after the first refusal, or, without a refusal, with the second file (turn 1)
// holding as many records as the first or one fewer. Finished files are left alone; a pair
// that this run has not begun to write is left as it is, one whose earlier content is being
// removed is emptied. Needs can_settle_in_turn.
Settlement settle_in_turn(HandlerViews& views, int first, int second);

// Settles a file written alone: its committed records are written, and after a refusal it is
// cut behind its last whole record.
Settlement settle_alone(HandlerViews& views, int index);

}  // namespace textio
