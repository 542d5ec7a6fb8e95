// The Win32 calls through which the Windows side of the seam reaches files, threads, processes
// and the console's events, in one table, so that the test build can make any call of a kind
// fail (see platform/test_hooks.h), as posix/system_calls.h does on POSIX.
//
// The shipped program's table is a constant of the real calls, which the compiler calls
// directly; the test build's holds wrappers that count each call and fail the chosen ones.
#pragma once

#include <windows.h>

#include <cstddef>
#include <new>

namespace platform::detail {

// Each entry behaves as the Win32 call it is named after, failing the same way (its failure
// value, with the code for GetLastError).
struct SystemCalls {
  HANDLE (*create_file)(const char* path, DWORD access, DWORD sharing, DWORD disposition);  // open
  BOOL (*read_file)(HANDLE handle, void* buffer, DWORD size, DWORD* got);                   // read
  BOOL (*write_file)(HANDLE handle, const void* data, DWORD size, DWORD* put);              // write
  // At the offset `at` gives; on a handle for ordinary use it also moves the file pointer.
  BOOL (*write_file_at)(HANDLE handle, const void* data, DWORD size, DWORD* put, OVERLAPPED* at);  // pwrite
  BOOL (*set_end_of_file)(HANDLE handle);                                                          // truncate
  BOOL (*close_handle)(HANDLE handle);                                                             // close
  void* (*allocate)(std::size_t bytes);  // memory for a large table; nullptr when refused       allocate
  HANDLE (*create_thread)(LPTHREAD_START_ROUTINE run, void* argument);          // thread
  DWORD (*get_file_type)(HANDLE handle);                                        // fstat
  BOOL (*set_file_pointer)(HANDLE handle, LARGE_INTEGER offset, DWORD method);  // lseek
  DWORD (*get_full_path_name)(const char* name, DWORD size, char* path);        // getcwd
  // spawn
  BOOL (*create_process)(const char* program, char* command_line, STARTUPINFOA* startup, PROCESS_INFORMATION* started);
  DWORD (*wait_for_process)(HANDLE process);                   // wait
  BOOL (*set_console_ctrl_handler)(PHANDLER_ROUTINE handler);  // sigaction
  BOOL (*move_file)(const char* from, const char* to);         // rename: replacing `to`, written through
  BOOL (*delete_file)(const char* path);                       // unlink
  BOOL (*flush_file_buffers)(HANDLE handle);                   // sync
};

namespace real {

inline HANDLE create_file(const char* path, DWORD access, DWORD sharing, DWORD disposition) {
  return ::CreateFileA(path, access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
inline BOOL read_file(HANDLE handle, void* buffer, DWORD size, DWORD* got) {
  return ::ReadFile(handle, buffer, size, got, nullptr);
}
inline BOOL write_file(HANDLE handle, const void* data, DWORD size, DWORD* put) {
  return ::WriteFile(handle, data, size, put, nullptr);
}
inline BOOL write_file_at(HANDLE handle, const void* data, DWORD size, DWORD* put, OVERLAPPED* at) {
  return ::WriteFile(handle, data, size, put, at);
}
inline BOOL set_end_of_file(HANDLE handle) { return ::SetEndOfFile(handle); }
inline BOOL close_handle(HANDLE handle) { return ::CloseHandle(handle); }
// The array form, which free_large matches.
inline void* allocate(std::size_t bytes) { return ::operator new[](bytes, std::nothrow); }
inline HANDLE create_thread(LPTHREAD_START_ROUTINE run, void* argument) {
  return ::CreateThread(nullptr, 0, run, argument, 0, nullptr);
}
inline DWORD get_file_type(HANDLE handle) { return ::GetFileType(handle); }
inline BOOL set_file_pointer(HANDLE handle, LARGE_INTEGER offset, DWORD method) {
  return ::SetFilePointerEx(handle, offset, nullptr, method);
}
inline DWORD get_full_path_name(const char* name, DWORD size, char* path) {
  return ::GetFullPathNameA(name, size, path, nullptr);
}
// Inheriting handles passes on the standard streams; the channels' own handles are not
// inheritable, so the command cannot hold the injection files open.
inline BOOL create_process(const char* program, char* command_line, STARTUPINFOA* startup,
                           PROCESS_INFORMATION* started) {
  return ::CreateProcessA(program, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, startup, started);
}
inline DWORD wait_for_process(HANDLE process) { return ::WaitForSingleObject(process, INFINITE); }
inline BOOL set_console_ctrl_handler(PHANDLER_ROUTINE handler) { return ::SetConsoleCtrlHandler(handler, TRUE); }
inline BOOL move_file(const char* from, const char* to) {
  return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
inline BOOL delete_file(const char* path) { return ::DeleteFileA(path); }
inline BOOL flush_file_buffers(HANDLE handle) { return ::FlushFileBuffers(handle); }

}  // namespace real

inline constexpr SystemCalls real_system_calls{&real::create_file,        &real::read_file,
                                               &real::write_file,         &real::write_file_at,
                                               &real::set_end_of_file,    &real::close_handle,
                                               &real::allocate,           &real::create_thread,
                                               &real::get_file_type,      &real::set_file_pointer,
                                               &real::get_full_path_name, &real::create_process,
                                               &real::wait_for_process,   &real::set_console_ctrl_handler,
                                               &real::move_file,          &real::delete_file,
                                               &real::flush_file_buffers};

#ifdef INJGEN_TEST_HOOKS
// The counting wrappers of the test build (windows/test_hooks.cpp), constant from the start.
extern const SystemCalls system_calls;
#else
inline constexpr const SystemCalls& system_calls = real_system_calls;
#endif

}  // namespace platform::detail
