// Write statements on a channel: one record each, or the end of the run.
#include "textio/statements/write_statements.h"

#include <new>
#include <string>

#include "textio/reports/error_number.h"
#include "textio/run/run_end.h"
#include "textio/statements/failure_numbers.h"

namespace textio {

void detail::end_with_write_failure(const ChannelFailure& failure) {
  end_with_channel_failure(error_number_of(failure.status.failure), *failure.channel, failure.status.native_error);
}

void write_record(Channel& channel, std::string_view characters) {
  if (const ChannelFailure failure = put_record(channel, characters); !failure.ok()) {
    detail::end_with_write_failure(failure);
  }
}

void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values) {
  std::string record;
  try {
    record = format_record(format, values);
  } catch (const std::bad_alloc&) {
    end_with_report(ErrorNumber::out_of_memory);
  }
  write_record(channel, record);
}

void complete_writes(Channel& channel) {
  if (const ChannelFailure failure = flush_channel(channel); !failure.ok()) detail::end_with_write_failure(failure);
}

void complete_all_writes() {
  if (const ChannelFailure failure = flush_all_channels(); !failure.ok()) detail::end_with_write_failure(failure);
}

}  // namespace textio
