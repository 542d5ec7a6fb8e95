// The outcome of handing records to a channel: success, or why and where they were refused.
#pragma once

namespace textio {

struct Channel;

// Why records could not be handed over. The statement that wrote them turns a failure into its
// numbered report; nothing in the channels reports anything.
enum class WriteFailure {
  none,
  read_only,  // the channel was connected for reading alone
  refused,    // the platform refused the write, or the cut behind the first record
  no_memory,  // a record too long for the stack could not be copied for its one write
};

struct WriteStatus {
  WriteFailure failure = WriteFailure::none;
  int native_error = 0;  // the operating system's code of a refusal, for the system line

  bool ok() const { return failure == WriteFailure::none; }
};

// A failure and the channel it is reported on, which need not be the channel written: after a
// refusal, the other file of its pair may have met the refusal that comes first. Never
// dropped: each is reported, or knowingly left unreported.
struct [[nodiscard]] ChannelFailure {
  Channel* channel = nullptr;  // nullptr when nothing failed
  WriteStatus status;

  bool ok() const { return channel == nullptr; }
};

}  // namespace textio
