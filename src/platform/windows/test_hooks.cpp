// Failures on demand, for the test build of the program alone (see platform/test_hooks.h): the
// test build's table of Win32 calls, whose wrappers count every call by kind and by file
// (platform/test_calls.h) and fail the calls the rules choose, as on POSIX.
#ifdef INJGEN_TEST_HOOKS

#include "platform/test_hooks.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/test_calls.h"
#include "platform/test_faults.h"
#include "platform/windows/console_control.h"
#include "platform/windows/system_calls.h"

namespace platform::test_hooks {
namespace {

namespace real = detail::real;

DWORD main_thread = 0;

// The errno names a rule gives, as the Win32 codes of the same meaning; any other code is
// given by its number.
constexpr NamedError named_errors[] = {
    {"ENOSPC", ERROR_DISK_FULL},
    {"EFBIG", ERROR_FILE_TOO_LARGE},
    {"EIO", ERROR_IO_DEVICE},
    {"EACCES", ERROR_ACCESS_DENIED},
    {"EPIPE", ERROR_NO_DATA},
    {"EAGAIN", ERROR_NOT_ENOUGH_MEMORY},
    {"ENOMEM", ERROR_NOT_ENOUGH_MEMORY},
    {"EMFILE", ERROR_TOO_MANY_OPEN_FILES},
    {"ENOENT", ERROR_FILE_NOT_FOUND},
    {"EINVAL", ERROR_INVALID_PARAMETER},
    {"EBADF", ERROR_INVALID_HANDLE},
    {"ERANGE", ERROR_INSUFFICIENT_BUFFER},
    {"EWOULDBLOCK", ERROR_SHARING_VIOLATION},
};

int slot_of(HANDLE handle) { return slot_of_handle(reinterpret_cast<Handle>(handle)); }

bool refuses(const Choice& choice) {
  if (choice.outcome.type != Outcome::Type::error) return false;
  ::SetLastError(static_cast<DWORD>(choice.outcome.error));
  return true;
}

// The bytes a transfer may move, or -1 with the code set for GetLastError.
long long allowed(const Choice& choice, std::uint64_t offset, DWORD size) {
  int error = 0;
  const long long bytes = transferable(choice, offset, size, error);
  if (bytes < 0) ::SetLastError(static_cast<DWORD>(error));
  return bytes;
}

HANDLE hooked_create_file(const char* path, DWORD access, DWORD sharing, DWORD disposition) {
  const int slot = slot_of_path(path);
  if (refuses(decide(CallKind::open, slot))) return INVALID_HANDLE_VALUE;
  HANDLE handle = real::create_file(path, access, sharing, disposition);
  if (handle != INVALID_HANDLE_VALUE) note_handle(reinterpret_cast<Handle>(handle), slot);
  return handle;
}

BOOL hooked_read_file(HANDLE handle, void* buffer, DWORD size, DWORD* got) {
  const long long bytes = allowed(decide(CallKind::read, slot_of(handle), size), 0, size);
  if (bytes < 0) return FALSE;
  return real::read_file(handle, buffer, static_cast<DWORD>(bytes), got);
}

BOOL hooked_write_file(HANDLE handle, const void* data, DWORD size, DWORD* put) {
  const Choice choice = decide(CallKind::write, slot_of(handle), size);
  // Where the write begins; only a size limit needs it.
  LARGE_INTEGER here{};
  if (choice.outcome.type == Outcome::Type::size_limit) {
    LARGE_INTEGER none{};
    if (!::SetFilePointerEx(handle, none, &here, FILE_CURRENT)) here.QuadPart = 0;
  }
  const long long bytes = allowed(choice, static_cast<std::uint64_t>(here.QuadPart), size);
  if (bytes < 0) return FALSE;
  return real::write_file(handle, data, static_cast<DWORD>(bytes), put);
}

BOOL hooked_write_file_at(HANDLE handle, const void* data, DWORD size, DWORD* put, OVERLAPPED* at) {
  const Choice choice = decide(CallKind::pwrite, slot_of(handle), size);
  const std::uint64_t offset = (std::uint64_t{at->OffsetHigh} << 32) | at->Offset;
  const long long bytes = allowed(choice, offset, size);
  if (bytes < 0) return FALSE;
  return real::write_file_at(handle, data, static_cast<DWORD>(bytes), put, at);
}

BOOL hooked_set_end_of_file(HANDLE handle) {
  if (refuses(decide(CallKind::truncate, slot_of(handle)))) return FALSE;
  return real::set_end_of_file(handle);
}

// Closed all the same, as a handle whose close fails is.
BOOL hooked_close_handle(HANDLE handle) {
  const Choice choice = decide(CallKind::close, slot_of(handle));
  forget_handle(reinterpret_cast<Handle>(handle));
  const BOOL closed = real::close_handle(handle);
  if (refuses(choice)) return FALSE;
  return closed;
}

void* hooked_allocate(std::size_t bytes) {
  if (refuses(decide(CallKind::allocate, no_file, bytes))) return nullptr;
  return real::allocate(bytes);
}

HANDLE hooked_create_thread(LPTHREAD_START_ROUTINE run, void* argument) {
  if (refuses(decide(CallKind::thread, no_file))) return nullptr;
  return real::create_thread(run, argument);
}

DWORD hooked_get_file_type(HANDLE handle) {
  if (refuses(decide(CallKind::fstat, slot_of(handle)))) return FILE_TYPE_UNKNOWN;
  return real::get_file_type(handle);
}

BOOL hooked_set_file_pointer(HANDLE handle, LARGE_INTEGER offset, DWORD method) {
  if (refuses(decide(CallKind::lseek, slot_of(handle)))) return FALSE;
  return real::set_file_pointer(handle, offset, method);
}

DWORD hooked_get_full_path_name(const char* name, DWORD size, char* path) {
  if (refuses(decide(CallKind::getcwd, no_file))) return 0;
  return real::get_full_path_name(name, size, path);
}

BOOL hooked_create_process(const char* program, char* command_line, STARTUPINFOA* startup,
                           PROCESS_INFORMATION* started) {
  if (refuses(decide(CallKind::spawn, no_file))) return FALSE;
  return real::create_process(program, command_line, startup, started);
}

DWORD hooked_wait_for_process(HANDLE process) {
  if (refuses(decide(CallKind::wait, no_file))) return WAIT_FAILED;
  return real::wait_for_process(process);
}

BOOL hooked_set_console_ctrl_handler(PHANDLER_ROUTINE handler) {
  if (refuses(decide(CallKind::sigaction, no_file))) return FALSE;
  return real::set_console_ctrl_handler(handler);
}

// Counted on the final name, which a rule names.
BOOL hooked_move_file(const char* from, const char* to) {
  if (refuses(decide(CallKind::rename, slot_of_path(to)))) return FALSE;
  return real::move_file(from, to);
}

BOOL hooked_delete_file(const char* path) {
  if (refuses(decide(CallKind::unlink, slot_of_known_path(path)))) return FALSE;
  return real::delete_file(path);
}

BOOL hooked_flush_file_buffers(HANDLE handle) {
  if (refuses(decide(CallKind::sync, slot_of(handle)))) return FALSE;
  return real::flush_file_buffers(handle);
}

// As the system does: when the program's handler leaves an event to the next handler, the
// system's own ends the process.
DWORD WINAPI deliver_event(void* event) {
  if (!detail::deliver_console_event(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(event)))) {
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }
  return 0;
}

// As the system sends a console event: on a thread of its own. Sent from the main thread, the
// call waits a moment for it, as a signal on POSIX is taken before the call; from another
// thread the call goes on at once.
void send_console_event(DWORD event) {
  HANDLE sender = ::CreateThread(nullptr, 0, deliver_event, reinterpret_cast<void*>(std::uintptr_t{event}), 0, nullptr);
  if (sender == nullptr) return;
  if (::GetCurrentThreadId() == main_thread) ::WaitForSingleObject(sender, 2000);
  ::CloseHandle(sender);
}

void write_tally_line(const char* line, std::size_t size, void* context) {
  DWORD put = 0;
  ::WriteFile(*static_cast<HANDLE*>(context), line, static_cast<DWORD>(size), &put, nullptr);
}

}  // namespace

std::span<const NamedError> known_errors() { return named_errors; }

void make_happen(const Outcome& outcome) {
  switch (outcome.type) {
    case Outcome::Type::segv: access_unmapped_memory(); break;
    case Outcome::Type::stack: overflow_the_stack(); break;
    case Outcome::Type::fpe: divide_by_zero(); break;
    // The structured exceptions that no instruction of this program can cause (an array bounds
    // check, a privileged instruction, a noncontinuable exception...): raised by their code.
    case Outcome::Type::raise: ::RaiseException(static_cast<DWORD>(outcome.error), 0, 0, nullptr); break;
    case Outcome::Type::interrupt: send_console_event(CTRL_C_EVENT); break;
    case Outcome::Type::break_key: send_console_event(CTRL_BREAK_EVENT); break;
    case Outcome::Type::close_window: send_console_event(CTRL_CLOSE_EVENT); break;
    case Outcome::Type::terminate: send_console_event(CTRL_SHUTDOWN_EVENT); break;
    default: break;
  }
}

void load() {
  main_thread = ::GetCurrentThreadId();
  note_handle(reinterpret_cast<Handle>(::GetStdHandle(STD_INPUT_HANDLE)), standard_input_file);
  note_handle(reinterpret_cast<Handle>(::GetStdHandle(STD_OUTPUT_HANDLE)), standard_output_file);
  note_handle(reinterpret_cast<Handle>(::GetStdHandle(STD_ERROR_HANDLE)), standard_error_file);
  if (std::string complaint; !read_settings(complaint)) {
    complaint += native_line_end();
    DWORD put = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), complaint.data(), static_cast<DWORD>(complaint.size()), &put,
                nullptr);
    ::ExitProcess(125);
  }
}

void write_tally() {
  if (tally_path()[0] == '\0') return;
  HANDLE file = real::create_file(tally_path(), GENERIC_WRITE, 0, CREATE_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return;
  compose_tally(write_tally_line, &file);
  ::CloseHandle(file);
}

}  // namespace platform::test_hooks

namespace platform::detail {

const SystemCalls system_calls{&test_hooks::hooked_create_file,        &test_hooks::hooked_read_file,
                               &test_hooks::hooked_write_file,         &test_hooks::hooked_write_file_at,
                               &test_hooks::hooked_set_end_of_file,    &test_hooks::hooked_close_handle,
                               &test_hooks::hooked_allocate,           &test_hooks::hooked_create_thread,
                               &test_hooks::hooked_get_file_type,      &test_hooks::hooked_set_file_pointer,
                               &test_hooks::hooked_get_full_path_name, &test_hooks::hooked_create_process,
                               &test_hooks::hooked_wait_for_process,   &test_hooks::hooked_set_console_ctrl_handler,
                               &test_hooks::hooked_move_file,          &test_hooks::hooked_delete_file,
                               &test_hooks::hooked_flush_file_buffers};

}  // namespace platform::detail

#endif
