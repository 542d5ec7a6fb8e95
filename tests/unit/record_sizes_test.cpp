// Where a channel's records end, found again from the runs of their sizes.
#include "textio/channels/record_sizes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace textio {
namespace {

TEST(RecordSizes, EndsAndWholeRecordsOfAHeaderAndPointRecords) {
  RecordSizes sizes;
  sizes.note(48);
  for (int i = 0; i < 1000; ++i) sizes.note(126);
  ASSERT_TRUE(sizes.known());
  EXPECT_EQ(sizes.records(), 1001);
  const struct {
    std::int64_t records;
    std::uint64_t end;
  } ends[] = {{0, 0}, {1, 48}, {2, 174}, {1001, 48 + 1000 * 126}};
  for (const auto& e : ends) {
    EXPECT_EQ(sizes.end_of(e.records), e.end) << e.records;
    EXPECT_EQ(sizes.whole_records_in(e.end), e.records) << e.end;
  }
  // A record cut short does not count; bytes beyond the last record count no further.
  EXPECT_EQ(sizes.whole_records_in(47), 0);
  EXPECT_EQ(sizes.whole_records_in(48 + 125), 1);
  EXPECT_EQ(sizes.whole_records_in(48 + 1000 * 126 + 500), 1001);
}

TEST(RecordSizes, RunsOfAlternatingSizes) {
  RecordSizes sizes;
  for (int i = 0; i < 8; ++i) sizes.note(i % 2 == 0 ? 10 : 20);
  ASSERT_TRUE(sizes.known());
  EXPECT_EQ(sizes.end_of(3), 40u);
  EXPECT_EQ(sizes.whole_records_in(39), 2);
  EXPECT_EQ(sizes.end_of(8), 120u);
}

TEST(RecordSizes, TooManyRunsKeepTheCountButNotTheEnds) {
  RecordSizes sizes;
  for (std::size_t i = 0; i < 100; ++i) sizes.note(1 + i);
  EXPECT_FALSE(sizes.known());
  EXPECT_EQ(sizes.records(), 100);
}

}  // namespace
}  // namespace textio
