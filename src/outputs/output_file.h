// One output of a scripted run as a byte sink: a file written whole beside its final name and
// renamed over it at the end, or a stream, device or FIFO written in place; either way through
// a writer thread, so that making the bytes and writing them overlap.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "outputs/output_targets.h"
#include "pipeline/byte_sink.h"
#include "platform/platform.h"

namespace outputs {

class OutputFile : public pipeline::ByteSink {
 public:
  // Opens the target: creates its temporary (whole_file), or opens it in place. A refusal ends
  // the run with its plain failure (fail()), naming the output, before anything is written.
  explicit OutputFile(const OutputTarget& target);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  char* room(std::size_t size) override;
  void commit(std::size_t size) override;

  // Every byte committed goes to the file; a whole file is then handed to the disk and closed.
  // A refusal on the way ends the run (write_error), removing the temporaries.
  void settle();

  // Renames a settled whole file over its final name; nothing for an output written in place.
  // Returns 0 or the native error code of the rename.
  int put_in_place();

  const OutputTarget& target() const { return target_; }

 private:
  struct Part {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t used = 0;
  };

  static void writer_main(void* self);
  void write_part(const Part& part);
  void hand_over();
  void wait_for_writer() const;
  void check_refusal() const;

  OutputTarget target_;
  std::string temporary_;  // whole_file: the temporary's path
  int temporary_slot_ = -1;
  platform::Handle handle_ = platform::invalid_handle;
  bool owns_handle_ = false;
  std::uint64_t offset_ = 0;           // whole_file: where the next part goes
  std::uint64_t written_back_to_ = 0;  // whole_file: up to where write-back has been started

  // Two parts: the main thread fills one while the writer writes the other.
  Part parts_[2];
  int filling_ = 0;
  std::atomic<int> writing_{1};  // the part the writer writes when work_ is 1
  // 0: the writer has nothing to do; 1: it writes the part not being filled; 2: it stops.
  std::atomic<std::uint32_t> work_{0};
  std::atomic<int> refusal_{0};  // the native error of a refused write, 0 for none
  platform::Thread writer_;
};

}  // namespace outputs
