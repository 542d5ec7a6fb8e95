// The normal end of a run: every channel closed, and a close that fails reported.
#include "textio/run/run_end.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "textio/channels/channel.h"

namespace textio {
namespace {

// A handle that was valid once and is closed already: closing it again fails.
platform::OpenResult closed_handle() {
  platform::OpenResult opened = platform::open_file("/dev/null", platform::Disposition::open_existing);
  platform::close_handle(opened.handle);
  return opened;
}

TEST(EndRun, FailingCloseIsReportedAndSetsTheStatus) {
  EXPECT_EXIT(
      {
        attach_channel(channel(ChannelNumber::origin_file), "broken.dat", closed_handle());
        end_run();
      },
      ::testing::ExitedWithCode(28), "^kavrel: severe \\(28\\): CLOSE error, unit 13, file broken\\.dat\r\r\n");
}

}  // namespace
}  // namespace textio
