// Fatal reports on the standard error stream, and the end of the run that follows them.
#include "textio/fatal_report.h"

#include <atomic>
#include <new>
#include <string>

#include "platform/platform.h"
#include "textio/call_chain.h"
#include "textio/channel.h"
#ifdef INJGEN_TEST_HOOKS
#include "platform/test_hooks.h"
#endif

namespace textio {
namespace {

constexpr std::uint32_t math_exit_status = 3;
constexpr long long math_error_number = 6201;
constexpr std::string_view bare_tag = "kavrel";

// Static, so that a report needs no memory even when memory has run out. Taken with a flag,
// never waited for: a report that finds it taken (a fault inside a report) goes without it.
constexpr std::size_t report_buffer_size = 16384;
char report_buffer[report_buffer_size];
std::atomic_flag report_buffer_taken = ATOMIC_FLAG_INIT;

// Enough for a system line and a report line with the longest file name a channel keeps.
constexpr std::size_t line_room = 1024;

std::atomic<bool> run_end_claimed{false};

bool report_buffer_allowed() {
#ifdef INJGEN_TEST_HOOKS
  return platform::test_hooks::report_room() == platform::test_hooks::ReportRoom::whole;
#else
  return true;
#endif
}

std::size_t line_room_allowed() {
#ifdef INJGEN_TEST_HOOKS
  if (platform::test_hooks::report_room() == platform::test_hooks::ReportRoom::none) return 0;
#endif
  return line_room;
}

void write_to_error_stream(std::string_view bytes) {
  platform::write_all(platform::standard_handle(platform::StandardStream::error), bytes.data(), bytes.size());
}

// Composes the lines that `append_lines` gives, then for a severe report the call-chain table
// walked from here (or from `faulting_instruction`), and writes them in one request.
// Signal-safe.
template <class Lines>
void write_report(const Lines& append_lines, bool with_table, std::uintptr_t faulting_instruction,
                  long long bare_number) {
  const bool whole_buffer = report_buffer_allowed() && !report_buffer_taken.test_and_set();
  char line_storage[line_room];
  ReportText text = whole_buffer ? ReportText(report_buffer, report_buffer_size)
                                 : ReportText(line_storage, line_room_allowed());
  append_lines(text);
  if (text.overflowed()) {
    char digits[24];
    ReportText number(digits, sizeof digits);
    number.append_decimal(bare_number);
    write_to_error_stream(number.text());
  } else {
    if (whole_buffer && with_table) {
      platform::CallChain chain;
      platform::walk_call_chain(chain, faulting_instruction);
      const std::size_t lines_end = text.size();
      append_call_chain_table(text, chain);
      if (text.overflowed()) text.cut_back(lines_end);
    }
    write_to_error_stream(text.text());
  }
  if (whole_buffer) report_buffer_taken.clear();
}

// Closes every channel as the run end does; a failing close is reported in its turn, and its
// code becomes the exit status.
[[noreturn]] void end_with_status(std::uint32_t status) {
  CloseFailure failure = close_all_channels();
  if (failure.channel != nullptr) report_channel_failure(failure.error_number, *failure.channel, failure.native_error);
  platform::exit_process(status);
}

[[noreturn]] void report_severe_and_end(ConditionCode code, ReportArguments arguments,
                                        std::uintptr_t faulting_instruction) {
  claim_run_end();
  write_report([&](ReportText& text) { detail::append_report_line(text, code, arguments); }, true,
               faulting_instruction, number_of(code));
  end_with_status(code);
}

}  // namespace

namespace detail {

void append_system_line(ReportText& text, int native_error, std::string_view description) {
  text.append(bare_tag);
  text.append(": ");
  if (description.empty()) {
    text.append("FormatMessage failed for sysmem message number ");
    text.append_decimal(native_error);
  } else {
    text.append(description);
  }
}

void append_report_line(ReportText& text, ConditionCode code, ReportArguments arguments) {
  text.append(severity_tag(severity_of(code)));
  text.append(" (");
  text.append_decimal(number_of(code));
  text.append("): ");
  text.append_filled(message_text(code), arguments);
}

}  // namespace detail

bool claim_run_end() { return !run_end_claimed.exchange(true); }

void report_condition(ConditionCode code, ReportArguments arguments) {
  if (severity_of(code) == Severity::severe) report_severe_and_end(code, arguments, 0);
  write_report([&](ReportText& text) { detail::append_report_line(text, code, arguments); }, false, 0,
               number_of(code));
}

void report_channel_failure(int number, const Channel& channel, int native_error) {
  claim_run_end();
  const ConditionCode code = condition_code(Severity::severe, number);
  std::string description;
  if (native_error != 0) {
    try {
      description = platform::describe_error(native_error);
    } catch (const std::bad_alloc&) {
      // Reported as a code without a description.
    }
  }
  const ReportArguments arguments{ReportArgument(channel.number), ReportArgument(std::string_view(channel.file_name))};
  write_report(
      [&](ReportText& text) {
        if (native_error != 0) detail::append_system_line(text, native_error, description);
        detail::append_report_line(text, code, arguments);
      },
      true, 0, number);
  end_with_status(code);
}

void report_severe(int number) { report_severe_and_end(condition_code(Severity::severe, number), {}, 0); }

void report_out_of_memory() { report_severe(41); }

void report_math_domain_error() {
  claim_run_end();
  // Each line carries its own CR LF, so text mode makes every line end CR CR LF.
  write_report([](ReportText& text) { text.append("\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n"); },
               true, 0, math_error_number);
  end_with_status(math_exit_status);
}

void report_fault(int number, ReportArguments arguments, std::uintptr_t faulting_instruction) {
  report_severe_and_end(condition_code(Severity::severe, number), arguments, faulting_instruction);
}

}  // namespace textio
