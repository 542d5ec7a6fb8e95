// One output of a scripted run as a byte sink, written through a writer thread.
#include "outputs/output_file.h"

#include "outputs/plain_failures.h"
#include "outputs/run_state.h"

namespace outputs {
namespace {

// Each of the two parts: large writes, and a write-back started for each, while the next is
// made. Larger parts were measured no faster (N = 10^7, on disk and on tmpfs) and cost memory.
constexpr std::size_t part_size = std::size_t{1} << 20;

// Names tried for a temporary before the run gives up: each attempt finds the last one taken
// (by a leftover of an earlier process of the same number).
constexpr int most_temporary_attempts = 100;

constexpr std::uint32_t nothing_to_do = 0, part_handed_over = 1, stop = 2;

[[noreturn]] void fail_to_open(const OutputTarget& target, const platform::OpenResult& opened) {
  // ENXIO for a FIFO is the system's way of saying that nobody reads it.
  if (opened.failure == platform::OpenFailure::no_such_device &&
      platform::file_status(target.path).kind == platform::FileKind::fifo) {
    fail(Failure::no_such_device, target.name, "no process has the FIFO open for reading");
  }
  if (opened.native_error == 0) fail(failure_of(opened.failure), target.name, "cannot be opened");
  fail_with_error(failure_of(opened.failure), target.name, opened.native_error);
}

}  // namespace

OutputFile::OutputFile(const OutputTarget& target) : target_(target) {
  switch (target_.kind) {
    case OutputTarget::Kind::standard_output:
      handle_ = platform::standard_handle(platform::StandardStream::output);
      break;
    case OutputTarget::Kind::standard_error:
      handle_ = platform::standard_handle(platform::StandardStream::error);
      break;
    case OutputTarget::Kind::in_place: {
      const platform::OpenResult opened = platform::open_in_place(target_.path);
      if (opened.failure != platform::OpenFailure::none) fail_to_open(target_, opened);
      handle_ = opened.handle;
      owns_handle_ = true;
      break;
    }
    case OutputTarget::Kind::whole_file: {
      platform::OpenResult opened;
      // Created and noted as one step for the handlers: an ending between the two would leave
      // the temporary behind, or remove a name another process holds.
      platform::hold_events();
      for (int attempt = 0; attempt < most_temporary_attempts; ++attempt) {
        temporary_ = temporary_name(target_.path, attempt);
        opened = platform::create_new_file(temporary_, target_.exists ? target_.path : std::string());
        if (opened.failure != platform::OpenFailure::already_exists) break;
      }
      if (opened.failure == platform::OpenFailure::none) temporary_slot_ = note_temporary(temporary_);
      platform::release_events();
      if (opened.failure != platform::OpenFailure::none) fail_to_open(target_, opened);
      handle_ = opened.handle;
      owns_handle_ = true;
      break;
    }
  }
  for (Part& part : parts_) {
    part.bytes = std::make_unique_for_overwrite<char[]>(part_size);
    part.capacity = part_size;
  }
  // Without a thread of its own, the main thread writes each part itself.
  (void)platform::start_thread(writer_, writer_main, this);
}

OutputFile::~OutputFile() {
  if (writer_.running) {
    wait_for_writer();
    work_.store(stop);
    platform::wake_all(work_);
    platform::join_thread(writer_);
  }
  if (owns_handle_) (void)platform::close_handle(handle_);
}

char* OutputFile::room(std::size_t size) {
  if (parts_[filling_].used + size > parts_[filling_].capacity) {
    hand_over();
    Part& part = parts_[filling_];
    // A request larger than a part gets a part of its size.
    if (size > part.capacity) {
      part.bytes = std::make_unique_for_overwrite<char[]>(size);
      part.capacity = size;
    }
  }
  Part& part = parts_[filling_];
  return part.bytes.get() + part.used;
}

void OutputFile::commit(std::size_t size) { parts_[filling_].used += size; }

void OutputFile::writer_main(void* self) {
  auto& file = *static_cast<OutputFile*>(self);
  for (;;) {
    std::uint32_t work = file.work_.load();
    while (work == nothing_to_do) {
      platform::wait_while_equal(file.work_, nothing_to_do);
      work = file.work_.load();
    }
    if (work == stop) return;
    file.write_part(file.parts_[file.writing_.load()]);
    file.work_.store(nothing_to_do);
    platform::wake_all(file.work_);
  }
}

void OutputFile::write_part(const Part& part) {
  if (refusal_.load() != 0 || part.used == 0) return;
  const bool whole_file = target_.kind == OutputTarget::Kind::whole_file;
  const platform::IoResult put = whole_file ? platform::write_all_at(handle_, part.bytes.get(), part.used, offset_)
                                            : platform::write_all(handle_, part.bytes.get(), part.used);
  if (put.failed()) {
    refusal_.store(put.native_error);
    return;
  }
  if (!whole_file) return;
  offset_ += part.used;
  // The disk starts on what is written while the next part is made, so that the sync at the end
  // waits for little more than the last part.
  platform::start_write_back(handle_, written_back_to_, offset_ - written_back_to_);
  written_back_to_ = offset_;
}

void OutputFile::wait_for_writer() const {
  while (work_.load() == part_handed_over) platform::wait_while_equal(work_, part_handed_over);
}

void OutputFile::check_refusal() const {
  if (const int code = refusal_.load(); code != 0) fail_with_error(Failure::write_error, target_.name, code);
}

void OutputFile::hand_over() {
  if (parts_[filling_].used == 0) return;
  if (!writer_.running) {
    write_part(parts_[filling_]);
    parts_[filling_].used = 0;
    check_refusal();
    return;
  }
  wait_for_writer();
  check_refusal();
  writing_.store(filling_);
  filling_ ^= 1;
  parts_[filling_].used = 0;
  work_.store(part_handed_over);
  platform::wake_all(work_);
}

void OutputFile::settle() {
  hand_over();
  if (writer_.running) {
    wait_for_writer();
    work_.store(stop);
    platform::wake_all(work_);
    platform::join_thread(writer_);
  }
  check_refusal();
  if (!owns_handle_) return;
  if (target_.kind == OutputTarget::Kind::whole_file) {
    if (const int code = platform::sync_file(handle_); code != 0)
      fail_with_error(Failure::write_error, target_.name, code);
    if (const int code = platform::keep_new_file(handle_); code != 0) {
      fail_with_error(Failure::write_error, target_.name, code);
    }
  }
  owns_handle_ = false;
  if (const int code = platform::close_handle(handle_); code != 0)
    fail_with_error(Failure::write_error, target_.name, code);
}

int OutputFile::put_in_place() {
  if (target_.kind != OutputTarget::Kind::whole_file) return 0;
  const int code = platform::rename_over(temporary_, target_.path);
  if (code == 0) forget_temporary(temporary_slot_);
  return code;
}

}  // namespace outputs
