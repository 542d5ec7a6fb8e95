// The normal end of a run.
#include "textio/run_end.h"

#include "platform/platform.h"
#include "textio/channel.h"
#include "textio/fatal_report.h"

namespace textio {

void end_run() {
  if (Channel* failed = close_all_channels()) report_channel_failure(28, *failed, 0);
  platform::exit_process(0);
}

}  // namespace textio
