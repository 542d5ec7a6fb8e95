// The normal end of a run: every channel closed, and a close that fails reported.
#include "textio/run/run_end.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "target_platform.h"
#include "textio/channels/channel.h"

namespace textio {
namespace {

// How the line end of a report line reaches the test: the death test on Windows reads the
// child's error stream in text mode, which makes the CR LF after the first CR a line feed.
const std::string report_line_end = test_support::on_windows ? "\r\n" : "\r\r\n";

// A handle that was valid once and is closed already: closing it again fails.
platform::OpenResult closed_handle() {
  platform::OpenResult opened = platform::open_file(platform::device_path("NUL"), platform::Disposition::open_existing);
  platform::close_handle(opened.handle);
  return opened;
}

TEST(EndRun, FailingCloseIsReportedAndSetsTheStatus) {
  EXPECT_EXIT(
      {
        attach_channel(channel(ChannelNumber::origin_file), "broken.dat", closed_handle());
        end_run();
      },
      // GoogleTest compares the status as an int: the whole code's bits on Windows.
      ::testing::ExitedWithCode(static_cast<int>(test_support::severe_status(28, test_support::on_windows))),
      std::string("^kavrel: severe \\(28\\): CLOSE error, unit 13, file broken\\.dat") + report_line_end);
}

}  // namespace
}  // namespace textio
