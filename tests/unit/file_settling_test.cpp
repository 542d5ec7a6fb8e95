// Settling two files written in turn: where each is cut after a refusal, without one, and when
// a handler takes the settling up from the stage it finds.
#include "textio/channels/file_settling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "temp_dir.h"
#include "textio/channels/handler_views.h"

namespace textio {
namespace {

// Every record of these files is the same 10 bytes, numbered, so that a count shows in the size.
constexpr std::size_t record_size = 10;

std::string records(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "record " + std::to_string(i % 10) + "\r\n";
  return text;
}

// What one file is when the settling starts.
struct FileState {
  int on_file;         // whole records on file (where `whole_end` stands)
  int torn_bytes = 0;  // bytes of a record cut short behind them (a write refused part of the way)
  bool refused = false;
};

// Two files of the pair in a temporary directory, with views as the writers left them.
class SettlingPair {
 public:
  SettlingPair(const FileState& first, const FileState& second) {
    set_up(0, "first.dat", first);
    set_up(1, "second.dat", second);
  }
  ~SettlingPair() {
    for (int index = 0; index < 2; ++index) platform::close_handle(view(index).handle.load());
  }
  HandlerViews& views() { return *views_; }
  ChannelHandlerView& view(int index) { return views_->channels[index]; }
  std::size_t records_in(const char* name) const { return dir_.read(name).size() / record_size; }
  std::size_t size_of(const char* name) const { return dir_.read(name).size(); }

 private:
  void set_up(int index, const char* name, const FileState& state) {
    // Both hold more than they keep: records committed beyond what the settling decides.
    dir_.write(name, records(state.on_file) + std::string(static_cast<std::size_t>(state.torn_bytes), 'r'));
    const platform::OpenResult opened = platform::open_file(dir_.file(name), platform::Disposition::open_existing);
    ChannelHandlerView& view = views_->channels[index];
    view.handle.store(opened.handle);
    view.disk_file.store(true);
    view.positioned.store(true);
    views_->connected[index].store(true);
    (index == 0 ? views_->pair.first : views_->pair.second).store(index);
    views_->pair.replacement.store(Replacement::done);
    for (int i = 0; i < state.on_file + 20; ++i) view.records.note(record_size);
    view.whole_end.store(static_cast<std::uint64_t>(state.on_file) * record_size);
    if (state.refused) view.refused.store(28);
  }

  test_support::TempDir dir_;
  std::unique_ptr<HandlerViews> views_ = std::make_unique<HandlerViews>();
};

TEST(FileSettling, EachFileKeepsWhatRecordByRecordWritingLeaves) {
  struct Case {
    const char* name;
    FileState first, second;
    std::size_t first_kept, second_kept;
    int first_refused;  // the view of the refusal met first; -1 for none
  };
  const Case cases[] = {
      {"the first refused: the second as many", {3, 0, true}, {10}, 3, 3, 0},
      {"the second refused: the first one more", {10}, {3, 0, true}, 4, 3, 1},
      {"a write refused part of the way is taken back", {3, 7, true}, {10}, 3, 3, 0},
      {"both refused, the second's met first", {5, 0, true}, {3, 0, true}, 4, 3, 1},
      {"both refused at the same record, the first's met first", {4, 0, true}, {4, 0, true}, 4, 4, 0},
      {"no refusal, the second ahead", {5}, {8}, 5, 5, -1},
      {"no refusal, the first two ahead", {8}, {5}, 6, 5, -1},
      {"no refusal, in step already", {6}, {5}, 6, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettlingPair pair(c.first, c.second);
    const Settlement settlement = settle_pair(pair.views());
    EXPECT_EQ(pair.records_in("first.dat"), c.first_kept);
    EXPECT_EQ(pair.records_in("second.dat"), c.second_kept);
    EXPECT_EQ(pair.size_of("first.dat") % record_size, 0u);
    EXPECT_EQ(settlement.first_refused, c.first_refused);
    EXPECT_EQ(settlement.cut_failed, -1);
    EXPECT_EQ(pair.view(0).stage.load(), FileStage::finished);
    EXPECT_EQ(pair.view(1).stage.load(), FileStage::finished);
  }
}

// A handler that interrupts the settling once the lengths are fixed cuts where they were
// fixed, whatever the files stand at; one that finds the files finished leaves them alone.
TEST(FileSettling, AStepTakenUpGoesOnFromTheStageFound) {
  {
    SettlingPair pair({10}, {10});
    pair.view(0).stage.store(FileStage::settling);
    pair.view(1).stage.store(FileStage::settling);
    pair.view(0).target_end.store(4 * record_size);
    pair.view(1).target_end.store(3 * record_size);
    settle_pair(pair.views());
    EXPECT_EQ(pair.records_in("first.dat"), 4u);
    EXPECT_EQ(pair.records_in("second.dat"), 3u);
  }
  {
    SettlingPair pair({9}, {2});
    pair.view(0).stage.store(FileStage::finished);
    pair.view(1).stage.store(FileStage::finished);
    settle_pair(pair.views());
    EXPECT_EQ(pair.records_in("first.dat"), 9u);
    EXPECT_EQ(pair.records_in("second.dat"), 2u);
  }
}

// Before either file gets a record, both lose an earlier content together, or keep it.
TEST(FileSettling, APairNotBegunKeepsItsFilesAndOneBeingReplacedLosesBoth) {
  {
    SettlingPair pair({7}, {7});
    pair.views().pair.replacement.store(Replacement::none);
    settle_pair(pair.views());
    EXPECT_EQ(pair.records_in("first.dat"), 7u);
    EXPECT_EQ(pair.records_in("second.dat"), 7u);
  }
  {
    SettlingPair pair({0}, {7});
    pair.views().pair.replacement.store(Replacement::pending);
    settle_pair(pair.views());
    EXPECT_EQ(pair.size_of("first.dat"), 0u);
    EXPECT_EQ(pair.size_of("second.dat"), 0u);
  }
}

}  // namespace
}  // namespace textio
