// Read statements on a channel: one value each, or the end of the run.
#include "textio/channel_reading.h"

#include "textio/channel.h"
#include "textio/fatal_report.h"
#include "textio/free_form_reader.h"

namespace textio {
namespace {

constexpr int out_of_memory_error = 41;

// A read from the console may wait for the user: nothing completed stays held back meanwhile.
RecordSource& records_of(Channel& channel) {
  if (channel.standard_stream) flush_all_channels();
  return record_source(channel);
}

void end_run_unless_ok(const ReadStatus& status, const Channel& channel) {
  if (status.ok()) return;
  if (status.error_number == out_of_memory_error) report_out_of_memory();
  report_channel_failure(status.error_number, channel, status.native_error);
}

}  // namespace

void read_integer(Channel& channel, std::int32_t& item) {
  end_run_unless_ok(read_integer_item(records_of(channel), item), channel);
}

void read_real(Channel& channel, float& item) {
  end_run_unless_ok(read_real_item(records_of(channel), item), channel);
}

void read_text(Channel& channel, char* item, std::size_t length) {
  end_run_unless_ok(read_text_item(records_of(channel), item, length), channel);
}

}  // namespace textio
