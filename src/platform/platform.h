// The one seam between injgen and the operating system: plain functions and structs, no OS types.
//
// Everything outside src/platform/ reaches the operating system through this header alone;
// src/platform/posix/ and src/platform/windows/ each implement it, and the build picks one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A native file handle, opaque to the rest of the program.
using Handle = std::intptr_t;
inline constexpr Handle invalid_handle = -1;

enum class StandardStream { input, output, error };

// The handle of a standard stream of the process. Signal-safe.
Handle standard_handle(StandardStream stream);

// Makes sure that no file the run opens takes the place of a standard stream. A stream that the
// process was started without (a closed descriptor 0, 1 or 2 on POSIX) would be the number of
// the next file opened, and a report or a record meant for the stream would be written into
// that file. Such a stream is opened on the null device for the direction it is not used in
// (standard input for writing, the others for reading), so that its number is taken while a
// read or a write on it still fails as on the closed stream. Nothing where files never take a
// stream's place (Windows). Not signal-safe: first thing in main, before any file is opened.
void open_missing_standard_streams();

// True when `handle` is an interactive console (a terminal) rather than a file or a pipe.
bool is_interactive_console(Handle handle);

// The outcome of one read or write request.
struct IoResult {
  std::size_t bytes = 0;     // bytes transferred
  int native_error = 0;      // 0 on success, otherwise the operating system's code
  bool end_of_file = false;  // a read that delivered no byte because the input has ended

  // With end_of_file set, native_error is the code with which the platform signalled the end
  // as a failed read (0 when the end was a read of no bytes): the end, not a refusal.
  bool failed() const { return native_error != 0 && !end_of_file; }
};

// One read request of at most `size` bytes. A read that delivers no byte at the end of the
// input reports end_of_file, as does a broken pipe on standard input.
IoResult read_some(Handle handle, char* buffer, std::size_t size);

// Writes all `size` bytes, retrying short writes; stops at the first refusal. Signal-safe.
IoResult write_all(Handle handle, const char* data, std::size_t size);

// Writes all `size` bytes at absolute file `offset`, retrying short writes; stops at the first
// refusal. Whether the handle's own position moves is the platform's affair: nothing that
// writes at offsets relies on it. Signal-safe.
IoResult write_all_at(Handle handle, const char* data, std::size_t size, std::uint64_t offset);

enum class Disposition {
  open_existing,   // the file must exist
  open_or_create,  // an existing file is opened unchanged, a missing one is created empty
};

// Why an open request was refused, in the terms the program reports.
enum class OpenFailure {
  none,
  not_found,      // the file or a directory on its path does not exist, or the name is empty
  access_denied,  // also a write-protected medium
  no_such_device,
  bad_name,          // malformed name, bad path or name too long
  too_many_open,     // the process or the system has no handle left
  sharing_conflict,  // the file is held open by another channel or another program
  already_exists,    // a new file was asked for, and the name is taken
  other,
};

struct OpenResult {
  Handle handle = invalid_handle;
  OpenFailure failure = OpenFailure::none;
  int native_error = 0;    // for the system line
  bool read_only = false;  // write access was refused; opened for reading alone
  bool disk_file = false;  // a regular file, which can be cut behind its first record
  // Written at explicit offsets (write_all_at): a regular file, or the null device, which takes
  // such writes alike. Its records may be gathered into large writes and written again.
  bool positioned = false;
  // A regular file known to hold nothing, so that there is no earlier content to cut away. The
  // cut is skipped for it: on ext4 a file cut to nothing has its whole content written back
  // when it is closed, which would hold up the run's end by the time of that write-back. Left
  // false where the size is not looked at (Windows, where the cut costs nothing).
  bool empty = false;
};

// How the run uses a file it opens: the parameter file is read, the two output files written.
enum class FileUse { read, written };

// Opens `path` for reading and writing, letting other openers read but not write; when write
// access is refused, retries for reading alone. A FIFO (named pipe) that is `written` is opened
// for writing alone, at once: holding its reading end too, the run would be its own reader and
// would keep in the pipe what no other reader took. With no reader the system refuses it as no
// such device, and a reader that leaves refuses the next write as a broken pipe.
OpenResult open_file(const std::string& path, Disposition disposition, FileUse use = FileUse::read);

// The file that stands for a reserved device name ("NUL", "COM1", "LPT2", "PRN"); empty when
// the platform has no equivalent of it, and the name is then an ordinary file name (on POSIX
// the serial and printer names: "com1.dat" is a file there).
std::string device_path(const std::string& device_name);

// `name` resolved against the current directory into a full path; empty when no full path can
// be formed.
std::string full_path(const std::string& name);

// How many leading characters of `name` are its directory part: everything up to and including
// its last directory separator (on Windows also a drive such as "C:"); 0 when it has none.
std::size_t directory_part_length(std::string_view name);

// The line end of the platform's own text: LF on POSIX, CR LF on Windows. For the lines that
// are not records of a channel (a summary, a warning, a usage message).
std::string_view native_line_end();

// Cuts the file at its current position. Returns 0 or the native error code.
int cut_at_current_position(Handle handle);

// Cuts the file at absolute `offset`. Returns 0 or the native error code.
int cut_at_offset(Handle handle, std::uint64_t offset);

// Releases the handle. Returns 0 or the native error code. Signal-safe.
int close_handle(Handle handle);

// The platform's own description of a native error code, with the line end it carries;
// empty when the platform has none.
std::string describe_error(int native_error);

// describe_error into `buffer` of `size` bytes, for a handler: the description's length, cut
// to fit, or 0 when the platform has none. Signal-safe.
std::size_t describe_error_signal_safe(int native_error, char* buffer, std::size_t size);

// Runs `command` (a reply typed at the closing pause, line end included) through the system
// command processor in the same console and waits for it to end. Its status is ignored.
void run_system_command(const std::string& command);

// Asks that the memory in [address, address + size) be backed by large pages where the system
// offers them, so that first touching a large table takes one page fault per large page rather
// than one per small page. Untouched memory stays unbacked; when the system declines, or has
// no large pages, nothing changes.
void advise_large_pages(void* address, std::size_t size);

// Uninitialised memory of `bytes` bytes for one of the run's large tables (a column of the point
// table, the gathered records of a file), aligned for any type; nullptr when it cannot be had.
// The test build can refuse it on demand. Release it with free_large alone. Not signal-safe.
void* allocate_large(std::size_t bytes);

// Releases memory had from allocate_large; nothing for nullptr. Not signal-safe.
void free_large(void* memory);

// The deleter for a std::unique_ptr that owns memory from allocate_large.
struct FreeLarge {
  void operator()(void* memory) const { free_large(memory); }
};

// How much of its memory a fatal report may use: the whole buffer, with room for the call-chain
// table; the smaller room for the report line alone; or none, when the bare number is all that
// can be written. The whole buffer in the shipped program; the test build can grant less, to
// show what a report does when memory has run out. Signal-safe.
enum class ReportMemory { whole, line_only, none };
ReportMemory report_memory();

// Files written whole or not at all, and the files around them.
//
// A scripted run reads its parameter file without locking anyone out, writes each output under
// a new name beside its final one and renames it over the final name once the run's outputs are
// complete; standard output, devices and FIFOs it writes in place.

// What a file is, as the system tells it apart from other files: the same pair for two names,
// or for a name and a handle, is one file (through links too).
struct FileIdentity {
  bool known = false;  // false: no file, or the system gives no identity for it
  std::uint64_t device = 0;
  std::uint64_t file = 0;

  bool same_as(const FileIdentity& other) const {
    return known && other.known && device == other.device && file == other.file;
  }
};

enum class FileKind {
  missing,    // nothing of that name (its folder may be missing too)
  regular,    // a file on a disk
  directory,  // a folder
  fifo,       // a named pipe
  device,     // a terminal, the null device or another device
  other,      // anything else, such as a socket
};

struct FileStatus {
  FileKind kind = FileKind::missing;
  FileIdentity identity;
  bool writable = true;  // a regular file or folder that this process may write (others: true)
  int native_error = 0;  // why the name could not be looked at; 0 for a missing file or none
};

// What `path` names, following links. Not signal-safe.
FileStatus file_status(const std::string& path);

// The identity of the file `handle` stands for; unknown for a console or a pipe where the system
// gives none. Not signal-safe.
FileIdentity handle_identity(Handle handle);

// `path` with the links its last component names followed to the name they end at (which may not
// exist yet), so that a file is replaced where the link points, and the link stays. Unchanged
// where there are no links, and on a platform without them. Not signal-safe.
std::string resolve_links(const std::string& path);

// Opens an existing file for reading alone, locking nobody out: another run, or a program
// writing it, may open it meanwhile. A folder is refused as access denied. Not signal-safe.
OpenResult open_for_reading(const std::string& path);

// Creates `path` as a new file for writing, refused when anything of that name exists
// (OpenFailure::already_exists). It takes the permission bits of `permissions_from` where that
// names a file, the defaults otherwise. On Windows the file is marked to go when the process
// ends, however it ends, until keep_new_file: a run cut off leaves nothing of it. Not
// signal-safe.
OpenResult create_new_file(const std::string& path, const std::string& permissions_from);

// Takes back the mark of create_new_file, so that the file stays when it is closed. Returns 0
// or the native error code. Not signal-safe.
int keep_new_file(Handle handle);

// Opens an existing file that is not a regular file (standard output's file, a device, a FIFO)
// for writing in place, never cutting it. A FIFO that no process reads is refused at once as no
// such device, rather than waiting for a reader. Not signal-safe.
OpenResult open_in_place(const std::string& path);

// Hands everything written to the file so far to the disk and waits until it is there (the data
// and what is needed to read it back). Returns 0 or the native error code. Not signal-safe.
int sync_file(Handle handle);

// Starts writing [offset, offset + size) of the file to the disk without waiting, so that a later
// sync_file has less left to wait for; nothing where the system has no such request. Not
// signal-safe.
void start_write_back(Handle handle, std::uint64_t offset, std::uint64_t size);

// Makes the folder's own entries (a name just renamed into it) durable; 0 where the platform
// makes renames durable by themselves. Returns 0 or the native error code. Not signal-safe.
int sync_folder(const std::string& folder);

// Renames `from` over `to` in one step: `to`, if it existed, is replaced whole, and at no moment
// is there no file of that name. Both in one folder. Returns 0 or the native error code. Not
// signal-safe.
int rename_over(const std::string& from, const std::string& to);

// Removes the file named by the zero-terminated `path`. Returns 0 or the native error code.
// Signal-safe.
int remove_file(const char* path);

// The process's own number, for names no other running process makes. Signal-safe.
std::uint32_t process_number();

// True where the system's own device names (CON, NUL, COM1 ...) name devices in every folder,
// so that a scripted run writes them in place (Windows); false where every such name is an
// ordinary file name in a scripted run (POSIX).
bool device_names_are_the_systems();

// Threads and waiting for them. Waiting never relies on a wake-up that can be lost: a futex on
// Linux, an SRW lock and a condition variable on Windows (which Vista and 7 have).

// A thread the program started; opaque to the rest of the program.
struct Thread {
  std::uintptr_t native = 0;
  bool running = false;
};

// Starts `run(argument)` on a thread of its own. It starts with the console events and
// termination requests blocked, so that they reach the main thread, whose handlers expect
// them; a processor fault on it is reported as one on the main thread is, with an alternate
// stack of its own so that a stack overflow can be reported too. False, with nothing started,
// when the system gives the process no further thread. Not signal-safe.
bool start_thread(Thread& thread, void (*run)(void* argument), void* argument);

// Waits until the thread's `run` has returned. At once when none was started. Not signal-safe.
void join_thread(Thread& thread);

// Blocks the calling thread while `word` holds `expected`. The check and the sleep are one step
// for the system, so a wake_all that follows a change of `word` is never lost, whenever it
// comes; the wait may also end without one, so callers check `word` again. Not signal-safe.
void wait_while_equal(const std::atomic<std::uint32_t>& word, std::uint32_t expected);

// Wakes every thread blocked in wait_while_equal on `word`. Not for a handler: on Windows it
// takes a lock for a moment.
void wake_all(const std::atomic<std::uint32_t>& word);

// Ends the process with `status`; a platform with narrower exit statuses keeps what it can.
// Signal-safe.
[[noreturn]] void exit_process(std::uint32_t status);

// The exit status of a run that control-C cut off before its work was complete, as the
// platform's own tools report a program ended that way: 130 (128 + SIGINT) on POSIX,
// STATUS_CONTROL_C_EXIT on Windows. Signal-safe.
std::uint32_t interrupted_run_status();

// Blocks the calling thread until the process ends: for a thread that finds the end of the run
// held by a handler on another thread, which ends the process. Signal-safe.
[[noreturn]] void wait_for_the_end();

// What tells the calling thread from every other thread of the process while it runs; never 0.
// Signal-safe.
std::uintptr_t current_thread_token();

// Sleeps for about a millisecond: for a handler that waits until another thread has finished
// one write. Signal-safe.
void wait_briefly();

// Console events, processor faults and the call chain.
//
// The handlers run where the platform delivers the event: on POSIX inside a signal handler on
// the interrupted thread, on Windows on a thread of the console's own. What they do must be
// signal-safe: no allocation, no locks, no stdio.

enum class ConsoleEvent { interrupt, break_key, close_window };  // control-C, control-BREAK, window-CLOSE

enum class FaultKind {
  access_violation,
  in_page_error,
  stack_overflow,
  illegal_instruction,
  integer_divide_by_zero,
  integer_overflow,
  breakpoint,
  // Kinds that only Windows tells apart; no POSIX signal stands for them.
  datatype_misalignment,
  single_step,
  array_bounds_exceeded,
  floating_stack_check,
  privileged_instruction,
  noncontinuable_exception,
  invalid_disposition,
  other,  // a kind without a number of its own; `code` tells which
};

struct ProcessorFault {
  FaultKind kind = FaultKind::other;
  std::uint32_t code = 0;          // the platform's own code of the fault (the signal number on POSIX)
  std::uintptr_t instruction = 0;  // the faulting instruction; 0 when the platform cannot tell
};

// The size of the stack on which the fault handler of the main thread runs: after a stack
// overflow the thread's own stack has no room left.
inline constexpr std::size_t alternate_stack_size = std::size_t{256} * 1024;

struct EventHandlers {
  // Must be signal-safe. Ends the process, or returns to let the run go on.
  void (*console_event)(ConsoleEvent event) = nullptr;
  // A request to terminate: SIGTERM, or another signal that ends a program and means nothing
  // else here (SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR); on Windows a
  // log-off or shutdown. `status` is the exit status the platform's tools report for a program
  // that the request ended (128 + the signal's number on POSIX, STATUS_CONTROL_C_EXIT on
  // Windows). Must be signal-safe. When it returns true the platform ends the process as the
  // request would have ended it; false lets the run go on, for another handler already ends it.
  bool (*termination_request)(std::uint32_t status) = nullptr;
  // Must not return.
  void (*processor_fault)(const ProcessorFault& fault) = nullptr;
  // alternate_stack_size bytes, aligned to 16, for the main thread's fault handler where the
  // platform runs handlers on a stack of their own; it must live as long as the process.
  void* main_alternate_stack = nullptr;
};

// Installs the handlers for the rest of the run, with an alternate stack for the fault handler
// so that a stack overflow can still be reported, and prepares the call-chain walk. Writes to a
// closed pipe, or past the file size limit, then fail with an error code instead of ending the
// process. Console events that the process was started to ignore stay ignored. The handlers
// come first and the walk's preparation, which may take a while, last: a fault before it is
// ready is reported without its table. Not signal-safe: call once, before anything else.
void install_event_handlers(const EventHandlers& handlers);

// Puts `handlers` in place of those installed: the console events, termination requests and
// faults that come from then on go to them. Call install_event_handlers first; the alternate
// stack stays the one it gave. Not signal-safe; call it on the main thread.
void replace_event_handlers(const EventHandlers& handlers);

// Holds the console events and termination requests back from the calling thread, the main
// thread, until release_events: one that comes meanwhile is handled once released, so that
// what lies between the two is never cut in two. Processor faults are not held. Not
// signal-safe.
void hold_events();
void release_events();

// The name of a console event as this platform's users know it: "SIGINT", "SIGQUIT" and
// "SIGHUP" on POSIX, "control-C", "control-BREAK" and "the console's close" on Windows.
// Signal-safe.
const char* console_event_name(ConsoleEvent event);

// The name of the termination request being handled ("SIGTERM", "SIGXCPU" ...; on Windows
// "shutdown"), for a termination handler. Signal-safe.
const char* termination_request_name();

// Ends the process as `event` ends a program that does not handle it: by the signal on POSIX
// (a shell sees 128 + its number), with STATUS_CONTROL_C_EXIT on Windows. Signal-safe.
[[noreturn]] void end_by_console_event(ConsoleEvent event);

inline constexpr std::size_t longest_call_chain = 20;

struct CallChain {
  std::uintptr_t addresses[longest_call_chain] = {};  // code addresses, innermost first
  std::size_t count = 0;
  bool walk_faulted = false;  // the walk stopped because walking faulted
};

// The active call frames, innermost first: from the caller of this function, or, when
// `from_instruction` is not 0, from the frame executing it (the faulting instruction). Leaves
// `chain` empty when the platform offers no walk, or before install_event_handlers has prepared
// it. Signal-safe.
void walk_call_chain(CallChain& chain, std::uintptr_t from_instruction = 0);

struct CodeModule {
  const char* name = nullptr;  // the module's file name without directory; nullptr when none holds it
  std::uintptr_t offset = 0;   // the address as an offset inside the module (the address itself if none)
};

// The module that holds code `address`. Signal-safe once the handlers are installed.
CodeModule locate_code(std::uintptr_t address);

}  // namespace platform
