// The end of a run: the one place that closes every channel and ends the process.
#include "textio/run/run_end.h"

#include <string_view>

#include "platform/platform.h"
#include "textio/channels/channel_output.h"
#include "textio/channels/handler_views.h"
#include "textio/reports/fatal_report.h"
#include "textio/reports/message_catalogue.h"
#include "textio/run/handler_state.h"

namespace textio {
namespace {

constexpr std::uint32_t math_exit_status = 3;

// The claim on the end of the run, as one word: the exit status in the low 32 bits, then how
// the run ends, then the thread that ends it (0 the main thread, 1 + i the writer of view i).
namespace claim {

using Word = std::uint64_t;

enum class Kind : std::uint8_t {
  normal_end = 1,  // the main thread's end after the closing pause: a fault takes it over
  reporting = 2,   // the main thread writes its severe report
  reported = 3,    // and has written it, and ends the run
  handler = 4,     // a console event, a termination request or a fault ends the run
};

constexpr std::uint8_t main_thread = 0;
constexpr std::uint8_t other_thread = 0xFF;

constexpr Word word(std::uint32_t status, Kind kind, std::uint8_t thread) {
  return Word{status} | (Word{static_cast<std::uint8_t>(kind)} << 32) | (Word{thread} << 40);
}
constexpr std::uint32_t status_of(Word claim) { return static_cast<std::uint32_t>(claim); }
constexpr Kind kind_of(Word claim) { return static_cast<Kind>((claim >> 32) & 0xFFu); }
constexpr std::uint8_t thread_of(Word claim) { return static_cast<std::uint8_t>((claim >> 40) & 0xFFu); }

// Held by the main thread's own ending, whatever its stage.
constexpr bool held_by_main_ending(Word claim) {
  return claim != handler_state::unclaimed && kind_of(claim) != Kind::handler;
}

// The thread of token `token` as the claim names it. Signal-safe.
std::uint8_t thread_named(std::uintptr_t token) {
  HandlerViews& views = handler_state::files();
  if (views.workers.main_thread.load() == token) return main_thread;
  for (std::size_t i = 0; i < channel_count; ++i) {
    if (views.channels[i].writer_thread.load() == token) return static_cast<std::uint8_t>(1 + i);
  }
  return other_thread;
}

}  // namespace claim

// The main thread takes the end of the run for its own ending, or moves it on to the next
// stage. When a handler holds it, that handler ends the process: the main thread waits for it.
void take_run_end(claim::Kind kind, std::uint32_t status) {
  std::atomic<claim::Word>& held = handler_state::run_end_claim();
  claim::Word expected = held.load();
  for (;;) {
    if (expected != handler_state::unclaimed && !claim::held_by_main_ending(expected)) platform::wait_for_the_end();
    if (held.compare_exchange_weak(expected, claim::word(status, kind, claim::main_thread))) return;
  }
}

// The report of a failure on the channel of `number` and `file_name`.
void report_channel_failure(ErrorNumber number, ChannelNumber channel, std::string_view file_name, int native_error) {
  take_run_end(claim::Kind::reporting, condition_code(number));
  write_channel_report(number, as_int(channel), file_name, native_error);
  take_run_end(claim::Kind::reported, condition_code(number));
}

// After a report: every channel's gathered records go to their files. A refusal now is not
// reported, a report was made already; it leaves the refused file, and the other file of its
// pair, as FilePair says. A settled refusal finishes its files, so this ends.
void hand_over_after_report() {
  while (!complete_all_writes().ok()) {
  }
}

// Closes every channel and ends the process with `status`. A close that fails is reported in
// its turn (close_error), whose code then ends the process; the channels not closed yet are
// left to the end of the process.
[[noreturn]] void close_and_exit(std::uint32_t status) {
  if (const CloseFailure failure = close_all_channels(); failure.channel != nullptr) {
    report_channel_failure(ErrorNumber::close_error, failure.channel->number, failure.file_name, 0);
    platform::exit_process(condition_code(ErrorNumber::close_error));
  }
  platform::exit_process(status);
}

// The report of a failure on `channel`, then the end of the run with its code.
[[noreturn]] void report_and_end(ErrorNumber number, const Channel& channel, int native_error) {
  report_channel_failure(number, channel.number, channel.file_name, native_error);
  hand_over_after_report();
  close_and_exit(condition_code(number));
}

// A cut that failed while a handler finished the files leaves a file longer than it should
// be: it is reported, after the handler's own report, if any.
void report_cut_failure(const FinishFailure& failure) {
  if (failure.view < 0) return;
  const ChannelHandlerView& view = handler_state::files().channels[failure.view];
  write_channel_report(ErrorNumber::write_error, view.unit.load(), view.file_name, failure.native_error);
}

}  // namespace

void end_run() {
  take_run_end(claim::Kind::normal_end, 0);
  if (const ChannelFailure failure = complete_all_writes(); !failure.ok()) {
    report_and_end(ErrorNumber::write_error, *failure.channel, failure.status.native_error);
  }
  close_and_exit(0);
}

void end_with_report(ErrorNumber number, ReportArguments arguments) {
  take_run_end(claim::Kind::reporting, condition_code(number));
  write_report(condition_code(number), arguments);
  take_run_end(claim::Kind::reported, condition_code(number));
  hand_over_after_report();
  close_and_exit(condition_code(number));
}

void end_with_channel_failure(ErrorNumber number, const Channel& channel, int native_error) {
  report_and_end(number, channel, native_error);
}

void end_with_math_report() {
  take_run_end(claim::Kind::reporting, math_exit_status);
  write_math_report();
  take_run_end(claim::Kind::reported, math_exit_status);
  hand_over_after_report();
  close_and_exit(math_exit_status);
}

bool claim_run_end_for_event(std::uint32_t status) {
  claim::Word expected = handler_state::unclaimed;
  const claim::Word mine =
      claim::word(status, claim::Kind::handler, claim::thread_named(platform::current_thread_token()));
  return handler_state::run_end_claim().compare_exchange_strong(expected, mine);
}

TerminationClaim claim_run_end_for_termination(std::uint32_t request_status) {
  std::atomic<claim::Word>& held = handler_state::run_end_claim();
  const std::uint8_t thread = claim::thread_named(platform::current_thread_token());
  claim::Word expected = held.load();
  for (;;) {
    // The main thread's ending was interrupted by this request (or stopped for it, on
    // Windows): the request ends the run, keeping the status of a report already made.
    TerminationClaim claimed{true, false, request_status};
    if (expected != handler_state::unclaimed) {
      if (!claim::held_by_main_ending(expected)) return {};
      if (claim::kind_of(expected) != claim::Kind::normal_end) claimed = {true, true, claim::status_of(expected)};
    }
    if (held.compare_exchange_weak(expected, claim::word(claimed.status, claim::Kind::handler, thread))) return claimed;
  }
}

void finish_files_for_handler(std::uintptr_t self, bool main_thread_stopped) {
  report_cut_failure(finish_files_signal_safe(self, main_thread_stopped));
}

void finish_files_before_handler_report(std::uintptr_t self, bool main_thread_stopped) {
  const FinishFailure failure = finish_files_signal_safe(self, main_thread_stopped);
  if (failure.view < 0) return;
  // This handler holds the end of the run; it now ends it with the report's status, also where
  // a fault cuts it off from here on (end_after_fault).
  const std::uint32_t status = condition_code(ErrorNumber::write_error);
  std::atomic<claim::Word>& held = handler_state::run_end_claim();
  held.store(claim::word(status, claim::Kind::handler, claim::thread_of(held.load())));
  report_cut_failure(failure);
  close_channels_signal_safe();
  platform::exit_process(status);
}

void end_after_fault(ErrorNumber number, ReportArguments arguments, std::uintptr_t faulting_instruction) {
  const std::uintptr_t self = platform::current_thread_token();
  const std::uint8_t thread = claim::thread_named(self);
  const std::uint32_t status = condition_code(number);
  std::atomic<claim::Word>& held = handler_state::run_end_claim();
  claim::Word expected = held.load();
  for (int round = 0;; ++round) {
    // The first to end the run; the normal end, which a fault is never left to, so that no
    // status of success follows a fault; or the main thread's report, which this fault cut off
    // before it was out: the fault is then the run's one report.
    const bool report_cut_off = claim::kind_of(expected) == claim::Kind::reporting && thread == claim::main_thread;
    if (expected == handler_state::unclaimed || claim::kind_of(expected) == claim::Kind::normal_end || report_cut_off) {
      if (!held.compare_exchange_weak(expected, claim::word(status, claim::Kind::handler, thread))) continue;
      write_report(condition_code(number), arguments, faulting_instruction);
      finish_files_for_handler(self, false);
      platform::exit_process(status);
    }
    if (claim::kind_of(expected) == claim::Kind::handler && claim::thread_of(expected) != thread) {
      // A handler on another thread ends the run: it must not wait for this thread's write.
      leave_file_work_signal_safe(self);
      platform::wait_for_the_end();
    }
    if (claim::kind_of(expected) == claim::Kind::reporting && thread != claim::main_thread &&
        round < longest_handler_wait_rounds) {
      // The main thread is writing its report: this thread finishes the run once it is out.
      platform::wait_briefly();
      expected = held.load();
      continue;
    }
    // The main thread's ending, which this fault interrupted or which waits for this thread,
    // or a handler that this fault interrupted: finished here, with its status.
    if (!held.compare_exchange_weak(expected, claim::word(claim::status_of(expected), claim::Kind::handler, thread))) {
      continue;
    }
    finish_files_for_handler(self, false);
    platform::exit_process(claim::status_of(expected));
  }
}

}  // namespace textio
