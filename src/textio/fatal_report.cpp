// Fatal reports on the standard error stream, and the end of the run that follows them.
#include "textio/fatal_report.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "textio/channel.h"

namespace textio {
namespace {

constexpr std::uint32_t math_exit_status = 3;

// Fills the %d and %s placeholders of a catalogue text in order.
std::string fill_placeholders(std::string_view text, int channel_number, std::string_view file_name) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
      filled += std::to_string(channel_number);
      ++i;
    } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      filled += file_name;
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::string report_line(ConditionCode code, std::string_view filled_text) {
  std::string line(severity_tag(severity_of(code)));
  line += " (" + std::to_string(number_of(code)) + "): ";
  line += filled_text;
  return line;
}

// Closes every channel as the run end does; a failing close is reported in its turn, and its
// code becomes the exit status.
[[noreturn]] void end_with_status(std::uint32_t status) {
  CloseFailure failure = close_all_channels();
  if (failure.channel != nullptr) report_channel_failure(failure.error_number, *failure.channel, failure.native_error);
  platform::exit_process(status);
}

}  // namespace

void write_error_stream(std::string_view text) {
  std::string translated;
  translated.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') translated += '\r';
    translated += c;
  }
  platform::Handle error_stream = platform::standard_handle(platform::StandardStream::error);
  platform::write_all(error_stream, translated.data(), translated.size());
}

void report_channel_failure(int number, const Channel& channel, int native_error) {
  if (native_error != 0) {
    std::string description = platform::describe_error(native_error);
    if (description.empty()) {
      description = "FormatMessage failed for sysmem message number " + std::to_string(native_error);
    }
    write_error_stream("kavrel: " + description);
  }
  ConditionCode code = condition_code(Severity::severe, number);
  write_error_stream(report_line(code, fill_placeholders(message_text(code), channel.number, channel.file_name)));
  end_with_status(code);
}

void report_severe(int number) {
  ConditionCode code = condition_code(Severity::severe, number);
  write_error_stream(report_line(code, message_text(code)));
  end_with_status(code);
}

void report_out_of_memory() { report_severe(41); }

void report_math_domain_error() {
  // Each line carries its own CR LF, so text mode makes every line end CR CR LF.
  write_error_stream("\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n");
  end_with_status(math_exit_status);
}

}  // namespace textio
