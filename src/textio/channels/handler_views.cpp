// What the handlers may see of the channels: lock-free atomics and fixed arrays, and nothing else.
#include "textio/channels/handler_views.h"

#include <memory>

#include "textio/channels/file_settling.h"

namespace textio {
namespace {

// Set once, before any channel is used; constant-initialised, so that a handler needs nothing
// initialised at run time.
HandlerViews* bound = nullptr;

// A busy thread is in the middle of one write or cut.
void wait_while_busy(const std::atomic<bool>& busy) {
  // Returns the same way whether the flag cleared or the rounds ran out, so the caller goes on in
  // either case.
  for (int round = 0; round < longest_handler_wait_rounds && busy.load(); ++round) platform::wait_briefly();
}

}  // namespace

void bind_handler_views(HandlerViews& views) {
  // Only the address is kept, so the views must outlive every later use.
  bound = &views;
  views.workers.main_thread.store(platform::current_thread_token());
}

HandlerViews& handler_views() { return *bound; }

// Holds only for a view inside the bound table, since the index is a pointer difference.
int index_of(const ChannelHandlerView& view) { return static_cast<int>(&view - bound->channels); }

bool begin_file_work(std::atomic<bool>& busy) {
  busy.store(true);
  if (!bound->workers.taken_over.load()) return true;
  busy.store(false);
  return false;
}

void end_file_work(std::atomic<bool>& busy) { busy.store(false); }

MainFileWork::MainFileWork() {
  // On failure the flag is already cleared again, so the handler does not wait for a thread that
  // blocks here.
  if (!begin_file_work(bound->workers.main_busy)) platform::wait_for_the_end();
}

// The flag is no count: with two of these nested, the inner one's end would already show the main
// thread idle.
MainFileWork::~MainFileWork() { end_file_work(bound->workers.main_busy); }

FinishFailure finish_files_signal_safe(std::uintptr_t self, bool main_thread_stopped) {
  HandlerViews& views = *bound;
  FileWorkers& workers = views.workers;
  workers.taken_over.store(true);
  // A thread interrupted by this handler cannot clear its own flag until the handler returns, so
  // waiting for it would use up every round.
  if (!main_thread_stopped && workers.main_thread.load() != self) wait_while_busy(workers.main_busy);
  for (ChannelHandlerView& view : views.channels) {
    if (view.writer_thread.load() != self) wait_while_busy(view.writer_busy);
  }

  FinishFailure failure;
  bool settled[channel_count] = {};
  for (int index = 0; index < static_cast<int>(channel_count); ++index) {
    if (settled[index] || !views.connected[index].load() || !views.channels[index].positioned.load()) continue;
    settled[index] = true;
    const int partner = views.pair.partner_of(index);
    Settlement settlement;
    // With a pair of views 1 and 3, index 1 settles both and index 3 is then skipped. If they
    // cannot be settled together, 3 stays unmarked and is settled alone in its turn.
    if (partner >= 0 && pair_can_be_settled(views)) {
      settled[partner] = true;
      settlement = settle_pair(views);
    } else {
      settlement = settle_alone(views, index);
    }
    // A failed cut does not end the loop: the remaining files are still finished.
    if (settlement.cut_failed >= 0 && failure.view < 0) failure = {settlement.cut_failed, settlement.cut_error};
  }
  return failure;
}

void leave_file_work_signal_safe(std::uintptr_t self) {
  HandlerViews& views = *bound;
  if (views.workers.main_thread.load() == self) views.workers.main_busy.store(false);
  for (ChannelHandlerView& view : views.channels) {
    if (view.writer_thread.load() == self) view.writer_busy.store(false);
  }
}

void close_channels_signal_safe() {
  for (std::size_t index = 0; index < channel_count; ++index) {
    const ChannelHandlerView& view = bound->channels[index];
    if (!bound->connected[index].load() || view.standard_stream.load() || view.in_transfer.load()) continue;
    // Cleared before the close, so that a later pass over the views does not close the handle
    // again.
    bound->connected[index].store(false);
    platform::close_handle(view.handle.load());
  }
}

void ChannelHandlerView::reset() { std::construct_at(this); }

}  // namespace textio
