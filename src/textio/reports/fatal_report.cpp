// Fatal reports on the standard error stream: composed in a fixed buffer, written in one request.
#include "textio/reports/fatal_report.h"

#include <atomic>

#include "platform/platform.h"
#include "textio/reports/call_chain.h"

namespace textio {
namespace {

constexpr long long math_error_number = 6201;
constexpr std::string_view bare_tag = "kavrel";

// Handed here once, so that a report needs no memory even when memory has run out.
ReportBuffer* report_buffer = nullptr;

// Enough for any description the platform gives of an error code.
constexpr std::size_t description_room = 1024;

// Enough for a system line and a report line with the longest file name a channel keeps.
constexpr std::size_t line_room = 1024;

void write_to_error_stream(std::string_view bytes) {
  platform::write_all(platform::standard_handle(platform::StandardStream::error), bytes.data(), bytes.size());
}

// Composes the lines that `append_lines` gives, then, `with_table`, the call-chain table
// walked from here (or from `faulting_instruction`), and writes them in one request.
// Signal-safe.
template <class Lines>
void compose_and_write(const Lines& append_lines, bool with_table, std::uintptr_t faulting_instruction,
                       long long bare_number) {
  const platform::ReportMemory memory = platform::report_memory();
  const bool whole_buffer =
      memory == platform::ReportMemory::whole && report_buffer != nullptr && !report_buffer->taken.test_and_set();
  char line_storage[line_room];
  ReportText text = whole_buffer ? ReportText(report_buffer->bytes, ReportBuffer::size)
                                 : ReportText(line_storage, memory == platform::ReportMemory::none ? 0 : line_room);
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
  if (whole_buffer) report_buffer->taken.clear();
}

}  // namespace

void use_report_buffer(ReportBuffer& buffer) { report_buffer = &buffer; }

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

void write_report(ConditionCode code, ReportArguments arguments, std::uintptr_t faulting_instruction) {
  compose_and_write([&](ReportText& text) { detail::append_report_line(text, code, arguments); },
                    severity_of(code) == Severity::severe, faulting_instruction, number_of(code));
}

void write_channel_report(ErrorNumber number, int channel_number, std::string_view file_name, int native_error) {
  char description[description_room];
  const std::size_t described =
      native_error == 0 ? 0 : platform::describe_error_signal_safe(native_error, description, sizeof description);
  const ReportArguments arguments{ReportArgument(channel_number), ReportArgument(file_name)};
  compose_and_write(
      [&](ReportText& text) {
        if (native_error != 0) detail::append_system_line(text, native_error, std::string_view(description, described));
        detail::append_report_line(text, condition_code(number), arguments);
      },
      true, 0, as_int(number));
}

void write_math_report() {
  // Each line carries its own CR LF, so text mode makes every line end CR CR LF.
  compose_and_write([](ReportText& text) { text.append("\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n"); },
                    true, 0, math_error_number);
}

}  // namespace textio
