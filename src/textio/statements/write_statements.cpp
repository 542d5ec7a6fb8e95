// Write statements on a channel: one record each, or the end of the run.
#include "textio/statements/write_statements.h"

#include <new>
#include <string>

#include "textio/reports/error_number.h"
#include "textio/run/run_end.h"
#include "textio/statements/failure_numbers.h"

namespace textio {

// Writes records or ends the run: write_formatted renders, write_record hands over, and
// end_if_failed returns only on success. The report names the channel held in the failure, which
// can differ from the one being written.
void end_if_failed(const ChannelFailure& failure) {
  if (failure.ok()) return;
  end_with_channel_failure(error_number_of(failure.status.failure), *failure.channel, failure.status.native_error);
}

void write_record(Channel& channel, std::string_view characters) { end_if_failed(put_record(channel, characters)); }

void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values) {
  std::string record;
  try {
    record = format_record(format, values);
  } catch (const std::bad_alloc&) {
    // Rendering failed before the channel was touched, so this report names none.
    end_with_report(ErrorNumber::out_of_memory);
  }
  write_record(channel, record);
}

}  // namespace textio
