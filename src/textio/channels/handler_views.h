// What the handlers may see of the channels: lock-free atomics and fixed arrays, and nothing else.
//
// A console event, a termination request or a processor fault may interrupt the run anywhere,
// on any thread (on Windows the console's events come on a thread of their own). The handlers
// reach the channels through these views alone, never through Channel, whose strings and
// buffers the interrupted work may be changing. Each view belongs to one channel: the main
// thread and its writer keep it up to date, and a handler takes the files over from them (see
// FileWorkers), finishes them as file_settling.h says, and may close the handles. The views
// themselves live with the rest of the handlers' state (run/handler_state.h), which binds them
// here before any channel is used.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/platform.h"
#include "textio/channels/file_settling.h"
#include "textio/channels/record_sizes.h"

namespace textio {

inline constexpr std::size_t channel_count = 5;
inline constexpr unsigned gathered_part_count = 2;
// The longest file name a channel keeps: a full path of at most 256 characters.
inline constexpr std::size_t longest_view_name = 256;
// How many times a handler waits briefly (platform::wait_briefly, about a millisecond) for
// another thread to finish one step of its work: a few seconds, far more than one write or cut
// takes. The limit keeps a handler from waiting for good on a thread that will never finish
// (one stopped for good by the system, or by a fault of its own).
inline constexpr int longest_handler_wait_rounds = 5000;

// Completed records of a disk file that may not be on the file yet, and the file offset at
// which they go. The committed bytes always end with a record, so writing them at any moment
// leaves the file ending on a record boundary.
struct PartView {
  std::atomic<const char*> bytes{nullptr};
  std::atomic<std::size_t> committed{0};      // bytes of whole records; 0 once on file
  std::atomic<std::uint64_t> file_offset{0};  // where `bytes` begins in the file
};

// How far a file's writing has come; only ever forward. While `writing`, a refused write shows
// in `refused`; `settling` once the length each file of a pair keeps is fixed (`target_end`);
// `finished` once what the file holds is final, when nothing writes to it again.
enum class FileStage : std::uint8_t { writing, settling, finished };

// A channel's connection as the handlers see it, and the one record of it: set up by a
// connection while the channel is not connected (HandlerViews::connected), kept up to date by
// the main thread and the channel's writer, and made anew when the connection ends (reset), so
// that a new connection finds every field as a new view holds it.
struct ChannelHandlerView {
  std::atomic<int> unit{0};  // the unit number reports show
  std::atomic<platform::Handle> handle{platform::invalid_handle};
  std::atomic<bool> standard_stream{false};  // never closed
  std::atomic<bool> disk_file{false};        // can be cut
  std::atomic<bool> positioned{false};       // written at explicit offsets, so its records may be gathered
  // The channel's name for a handler's report.
  char file_name[longest_view_name + 1] = {};
  std::atomic<bool> in_transfer{false};  // a read or write request is under way

  // The gathered records (gathered_output.h): part number n is parts[n % gathered_part_count].
  PartView parts[gathered_part_count];
  std::atomic<std::uint32_t> parts_written{0};  // the parts the writer is done with
  RecordSizes records;                          // every record handed to the channel
  // Where the whole records known to be on file end: whoever writes the file moves it.
  std::atomic<std::uint64_t> whole_end{0};

  // The refusal and how it is settled (file_settling.h). `refused`: the native error of the
  // first refused write, or 0; stored after `whole_end`, which then stays where it was.
  std::atomic<int> refused{0};
  std::atomic<FileStage> stage{FileStage::writing};
  std::atomic<std::uint64_t> target_end{0};

  // The writer thread of a gathering channel: its token, and whether it is writing the file.
  std::atomic<std::uintptr_t> writer_thread{0};
  std::atomic<bool> writer_busy{false};

  // Makes the view anew, every field as its default above gives it: nothing is listed here, so
  // a field added to the view is reset with the others. Only while its channel is not
  // connected, when no handler reads the view, and its writer has ended. Not signal-safe.
  void reset();
};

// Made anew in place: nothing of the view needs to be destroyed first.
static_assert(std::is_trivially_destructible_v<ChannelHandlerView>);

// Who may be writing a file at this moment. Before the main thread or a writer touches a file
// (writes it, cuts it, or moves the parts a handler reads) it marks itself busy and then looks
// whether a handler has taken the files over; a handler marks the files taken over and then
// waits until no other thread is busy. Both in that order, with sequentially consistent
// atomics: either the worker sees the take-over and leaves the file alone, or the handler sees
// it busy and waits for that one step to end. From then on only the handler writes a file.
struct FileWorkers {
  std::atomic<bool> taken_over{false};
  std::atomic<std::uintptr_t> main_thread{0};
  std::atomic<bool> main_busy{false};
};

struct HandlerViews {
  ChannelHandlerView channels[channel_count];  // in the order of the channel table
  // Per view, whether its channel is connected: stored last by a connection, once the view is
  // set up, and cleared first when it ends. While it is false a handler leaves the view alone.
  std::atomic<bool> connected[channel_count] = {};
  FilePair pair;  // the two files written in turn (file_settling.h)
  FileWorkers workers;
};

// Some of these are one type on one platform and two on another (std::size_t and
// std::uint64_t on 64-bit Linux, not on 32-bit Windows): each is named.
// NOLINTBEGIN(misc-redundant-expression)
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::uint32_t>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free && std::atomic<std::uintptr_t>::is_always_lock_free &&
                  std::atomic<platform::Handle>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<FileStage>::is_always_lock_free,
              "a handler may touch lock-free atomics only");
// NOLINTEND(misc-redundant-expression)

// Makes `views` the views of the channel table and the calling thread the main thread. Not
// signal-safe: once, before any channel is used.
void bind_handler_views(HandlerViews& views);

// The views bound by bind_handler_views. Signal-safe.
HandlerViews& handler_views();

// The index of view `view` in the table. Signal-safe.
int index_of(const ChannelHandlerView& view);

// Marks the start of one step of work on a file by the thread whose flag `busy` is. False,
// with the flag cleared again, when a handler has taken the files over: the caller must leave
// every file alone from then on. Signal-safe.
bool begin_file_work(std::atomic<bool>& busy);
// Marks the end of that step. Signal-safe.
void end_file_work(std::atomic<bool>& busy);

// One step of the main thread's work on a file, for as long as it lives. When a handler has
// taken the files over, the main thread blocks for good instead: that handler ends the process.
class MainFileWork {
 public:
  MainFileWork();
  ~MainFileWork();
  MainFileWork(const MainFileWork&) = delete;
  MainFileWork& operator=(const MainFileWork&) = delete;
};

// The failure a handler meets while it finishes the files: a cut that the platform refused,
// which leaves the file longer than it should be.
struct FinishFailure {
  int view = -1;  // the view of the channel whose cut failed; -1 for none
  int native_error = 0;
};

// Takes the files over for the handler running on the thread of token `self` (see
// FileWorkers) and finishes every file that this run has written (file_settling.h): the
// committed records are written with positioned writes; the two files written in turn are
// left as FilePair says; a refused file written alone is cut behind its last whole record.
// Waits for a busy thread no longer than a few
// seconds each, never for its own thread, nor for the main thread when `main_thread_stopped`
// (a console event's handler: a signal on the main thread, or the Windows console thread with
// the main thread suspended). Returns the first cut that failed. Signal-safe.
FinishFailure finish_files_signal_safe(std::uintptr_t self, bool main_thread_stopped);

// Clears the busy flag of the calling thread (token `self`), for a handler that leaves the run
// to a handler on another thread and blocks: that one must not wait for it. Signal-safe.
void leave_file_work_signal_safe(std::uintptr_t self);

// Closes every connected channel that is not a standard stream and not in the middle of a
// transfer. Signal-safe.
void close_channels_signal_safe();

}  // namespace textio
