// A Windows program of the end-to-end harness: runs the program named by its arguments with
// standard input a pipe of the system's own, fed with what this program reads from its own
// standard input, and ends with that program's exit status.
//
// Under wine, a pipe of the build machine reads as a file that ends; a pipe between Windows
// programs is refused with ERROR_BROKEN_PIPE once its writer has closed it, as the program
// meets it when a user pipes its input from another program.
#include <windows.h>

#include <string>

namespace {

HANDLE pipe_writer = nullptr;

// Copies standard input into the pipe until standard input ends, then closes the pipe.
DWORD WINAPI feed(void*) {
  HANDLE from = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD put = 0;
    if (!::WriteFile(pipe_writer, buffer, got, &put, nullptr)) break;
  }
  ::CloseHandle(pipe_writer);
  return 0;
}

}  // namespace

int main() {
  // The command line after this program's own name, as given.
  std::string line = ::GetCommandLineA();
  std::size_t rest = line[0] == '"' ? line.find('"', 1) + 1 : line.find(' ');
  if (rest == std::string::npos) return 125;
  line = line.substr(line.find_first_not_of(' ', rest));

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE reader = nullptr;
  if (!::CreatePipe(&reader, &pipe_writer, &inherited, 0)) return 125;
  // The program must not hold the writing end, or the pipe would never end for it.
  ::SetHandleInformation(pipe_writer, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = reader;
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    return 126;
  }
  ::CloseHandle(reader);
  ::CloseHandle(started.hThread);
  ::CloseHandle(::CreateThread(nullptr, 0, feed, nullptr, 0, nullptr));
  ::WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(started.hProcess, &status);
  ::ExitProcess(status);
}
