// Read statements on a channel: one value each, or the end of the run.
#include "textio/statements/read_statements.h"

#include "textio/channels/channel_input.h"
#include "textio/input/free_form_reader.h"
#include "textio/run/run_end.h"
#include "textio/statements/failure_numbers.h"
#include "textio/statements/write_statements.h"

namespace textio {
namespace {

// A read from the console may wait for the user: nothing completed stays held back meanwhile.
RecordSource& records_of(Channel& channel) {
  if (channel.standard_stream()) end_if_failed(complete_all_writes());
  return record_source(channel);
}

void end_run_unless_ok(const ReadStatus& status, const Channel& channel) {
  if (status.ok()) return;
  end_with_channel_failure(error_number_of(status.failure), channel, status.native_error);
}

}  // namespace

void read_integer(Channel& channel, std::int32_t& item) {
  end_run_unless_ok(read_integer_item(records_of(channel), item), channel);
}

void read_real(Channel& channel, float& item) { end_run_unless_ok(read_real_item(records_of(channel), item), channel); }

void read_text(Channel& channel, char* item, std::size_t length) {
  end_run_unless_ok(read_text_item(records_of(channel), item, length), channel);
}

}  // namespace textio
