// Hand-overs between the main thread and a disk file's writer thread, thousands of times with
// random delays: a wake-up lost on either side hangs the test, which CTest's time limit then
// ends; a part written twice, out of turn or not at all shows in the file.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "temp_dir.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"
#include "textio/channels/connect.h"

namespace textio {
namespace {

// A record of `size` bytes before its line end, made of one repeated letter that changes from
// record to record, so that a record out of place shows.
std::string record_text(std::size_t size, std::size_t serial) {
  return std::string(size, static_cast<char>('a' + serial % 26));
}

// The first offset at which the two differ, or npos.
std::size_t first_difference(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return i;
  }
  return a.size() == b.size() ? std::string::npos : common;
}

TEST(GatheredHandOver, ThousandsOfHandOversWithRandomDelaysLoseNothing) {
  test_support::TempDir dir;
  const std::string name = dir.file("hand-over.dat");
  Channel& file = channel(ChannelNumber::injection_file);
  ASSERT_TRUE(open_channel(file, name.data(), name.size(), "unknown").ok());

  // A fixed seed: a failing sequence of delays can be run again.
  std::mt19937 random(20261231);
  const auto chance = [&](unsigned in) { return random() % in == 0; };
  std::string expected;
  std::size_t serial = 0;
  const auto put = [&](std::size_t size) {
    const std::string text = record_text(size, serial++);
    ASSERT_TRUE(put_record(file, text).ok());
    expected += text + "\r\n";
  };

  // The first record goes to the file at once; the gathering starts behind it.
  put(40);
  constexpr int rounds = 4000;
  for (int round = 0; round < rounds; ++round) {
    for (unsigned records = 1 + random() % 6; records > 0; --records) put(1 + random() % 200);
    // Now and then two records of most of a part: each hands a part over while the writer may
    // still be writing the one before, and the main thread goes on without waiting for it.
    if (chance(100)) {
      put(600000 + random() % 1000);
      put(600000 + random() % 1000);
    }
    // A delay between the records of most rounds, of up to 50 microseconds, so that the writer
    // is found sometimes asleep and sometimes still at work.
    if (!chance(4)) std::this_thread::sleep_for(std::chrono::microseconds(random() % 50));
    // Most rounds end with a hand-over of everything gathered and a wait for the writer.
    if (!chance(5)) {
      ASSERT_TRUE(complete_writes(file).ok());
    }
  }
  const CloseFailure closed = close_all_channels();
  EXPECT_EQ(closed.channel, nullptr);

  const std::string written = dir.read("hand-over.dat");
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_EQ(first_difference(written, expected), std::string::npos);
}

}  // namespace
}  // namespace textio
