// The normal end of a run.
#include "textio/run_end.h"

#include "platform/platform.h"
#include "textio/channel.h"
#include "textio/fatal_report.h"

namespace textio {

void end_run() {
  CloseFailure failure = close_all_channels();
  if (failure.channel != nullptr) report_channel_failure(failure.error_number, *failure.channel, failure.native_error);
  platform::exit_process(0);
}

}  // namespace textio
