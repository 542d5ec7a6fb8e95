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

#include <atomic>
#include <cstdint>

namespace textio {

struct ChannelHandlerView;
struct HandlerViews;

// Removing what an earlier run left in the two files of the pair, before either gets a record
// of this run: `pending` from the moment either is cut until both are.
enum class Replacement : std::uint8_t { none, pending, done };

// Two files written in turn, record by record, as the injection file and the origin file are:
// the first file's record i goes out before the second's record i, and that one before the
// first's record i + 1. Gathering lets the two files' writes run apart, but whatever ends
// their writing, the two are left as writing them record by record would have left them:
// - after a refusal, the refusal that such writing meets first decides: its file keeps the
//   whole records that reached it, and the other the records whose turn came before the
//   refused one (as many when the first file refused, one more when the second did);
// - without a refusal, the second file holds as many records as the first, or one fewer;
// - before the first record of either, both lose what an earlier run left in them, so that no
//   ending leaves this run's records in one beside an earlier run's in the other.
// This is the one statement of that rule; whatever begins, settles or finishes the two files
// follows it. The pair is set up once for the files it pairs (pair_files, interleaved_files.h),
// before their first record.
struct FilePair {
  std::atomic<int> first{-1};  // the view whose file goes first in each turn; -1 while none is paired
  std::atomic<int> second{-1};
  std::atomic<Replacement> replacement{Replacement::none};

  // The other file of the pair, or -1 when `view` is in none.
  int partner_of(int view) const {
    return view == first.load() ? second.load() : view == second.load() ? first.load() : -1;
  }
};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Replacement>::is_always_lock_free,
              "a handler may touch lock-free atomics only");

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

// True when the two files of the pair can be settled together: both connected and written at
// known offsets, with record sizes that are known.
bool pair_can_be_settled(const HandlerViews& views);

// Settles the two files of the pair as FilePair says: their committed records are written, and
// both are cut where record-by-record writing would have left them. Finished files are left
// alone; a pair that this run has not begun to write is left as it is, one whose earlier
// content is being removed is emptied. Needs pair_can_be_settled.
Settlement settle_pair(HandlerViews& views);

// Settles a file written alone: its committed records are written, and after a refusal it is
// cut behind its last whole record.
Settlement settle_alone(HandlerViews& views, int index);

}  // namespace textio
