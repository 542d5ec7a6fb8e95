// A channel as the byte sink of a writer: each commit one record, written as a write statement
// writes it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "pipeline/byte_sink.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"
#include "textio/format/record_end.h"
#include "textio/statements/write_statements.h"

namespace textio {

// Each commit is one record, ending with the record end. A positioned channel gathers it where
// it is made (gathered_room); any other channel (the console, a device, a pipe) and a positioned
// channel's first record take it through write_record, at once. Either way it goes through the
// channel's rules with the same failures as write_record: a refusal ends the run with its
// numbered report. The records of two channels written in turn (pair_files) must be
// committed in their turn, and nothing but the sink may write to its channel while it is used.
class ChannelSink final : public pipeline::ByteSink {
 public:
  explicit ChannelSink(Channel& channel) : channel_(channel) {}

  char* room(std::size_t size) override;
  void commit(std::size_t size) override;
  bool takes_one_record_per_commit() const override { return true; }

 private:
  char* room_elsewhere(std::size_t size);

  Channel& channel_;
  // Where the part being gathered is filled up to, and where it ends: gathered_room's own test
  // for room, without going to the channel for each record. Only this thread moves them, and
  // only the slow path (a hand-over, a refusal) changes the part. Both nullptr while the records
  // are not gathered.
  char* next_ = nullptr;
  char* end_ = nullptr;
  // Otherwise the record is made here, for its write statement.
  std::array<char, 256> on_hand_{};
  std::vector<char> longer_;
  char* record_ = nullptr;
};

inline char* ChannelSink::room(std::size_t size) {
  if (static_cast<std::size_t>(end_ - next_) >= size) return next_;
  return room_elsewhere(size);
}

inline void ChannelSink::commit(std::size_t size) {
  if (next_ != nullptr) {
    next_ += size;
    commit_record(channel_, size);
    return;
  }
  // The write statement adds the record end itself.
  write_record(channel_, std::string_view(record_, size - record_end.size()));
}

}  // namespace textio
