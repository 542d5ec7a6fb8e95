// Console events, termination requests and processor faults on Win32.
//
// The console handler runs on a thread that the system starts for each event; the fault
// filter runs on the faulting thread, on what is left of its stack. Neither allocates or waits
// for a lock that the interrupted work could hold.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "platform/platform.h"
#include "platform/windows/call_chain_walk.h"
#include "platform/windows/console_control.h"
#include "platform/windows/system_calls.h"
#ifdef INJGEN_TEST_HOOKS
#include "platform/test_hooks.h"
#endif

namespace platform {
namespace {

// The handlers of install_event_handlers, then those of replace_event_handlers: each table is
// written before the pointer to it, and never again while it is in use.
EventHandlers handler_tables[2];
std::atomic<const EventHandlers*> current_handlers{&handler_tables[0]};

const EventHandlers& installed() { return *current_handlers.load(); }

// Set by hold_events: a console event waits, on its own thread, until the main thread lets it go.
std::atomic<bool> events_held{false};

// The name of the termination request being handled.
std::atomic<const char*> termination_name{"shutdown"};

void wait_while_events_are_held() {
  while (events_held.load()) ::Sleep(1);
}

// Stack kept back for the fault filter: after a stack overflow it runs at the very end of the
// faulting thread's stack, and the report with its call chain needs room there.
constexpr ULONG stack_kept_for_faults = 64 * 1024;

// The thread whose fault is being handled, or 0.
std::atomic<std::uintptr_t> faulting_thread{0};

// The main thread, which install_event_handlers runs on; nullptr when it could not be had.
HANDLE main_thread = nullptr;

// Stops the main thread while a console event is handled. A signal on POSIX cuts the main work
// off wherever it is; here the handler runs on a thread of its own, and the main thread would
// go on making records while the handler hands over and closes the files: seen under wine, the
// origin file ended thousands of records past the injection file. If the handler returns (a
// report already ends the run), the main thread goes on.
class MainThreadStopped {
 public:
  MainThreadStopped() : stopped_(main_thread != nullptr && ::SuspendThread(main_thread) != static_cast<DWORD>(-1)) {
    // SuspendThread only asks; asking for the thread's registers waits until it has stopped.
    CONTEXT registers{};
    registers.ContextFlags = CONTEXT_CONTROL;
    if (stopped_) ::GetThreadContext(main_thread, &registers);
  }
  ~MainThreadStopped() {
    if (stopped_) ::ResumeThread(main_thread);
  }
  MainThreadStopped(const MainThreadStopped&) = delete;
  MainThreadStopped& operator=(const MainThreadStopped&) = delete;

 private:
  bool stopped_;
};

void handle_console_event(ConsoleEvent event) {
  wait_while_events_are_held();
  MainThreadStopped stopped;
  installed().console_event(event);
}

BOOL WINAPI on_console_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: handle_console_event(ConsoleEvent::interrupt); return TRUE;
    case CTRL_BREAK_EVENT: handle_console_event(ConsoleEvent::break_key); return TRUE;
    case CTRL_CLOSE_EVENT:
      handle_console_event(ConsoleEvent::close_window);
      // The handler returned: a report already under way ends the run. Returning would let
      // the system end the process at once, cutting that report short.
      ::Sleep(INFINITE);
      return TRUE;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      // No report; the completed records go to their files, then the default ends the process.
      // When another handler ends the run already, it is left to do so.
      termination_name.store(event == CTRL_LOGOFF_EVENT ? "log-off" : "shutdown");
      wait_while_events_are_held();
      MainThreadStopped stopped;
      // What the system's own handler ends a process with for every console event.
      return installed().termination_request(static_cast<std::uint32_t>(STATUS_CONTROL_C_EXIT)) ? FALSE : TRUE;
    }
    default: return FALSE;
  }
}

FaultKind kind_of(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return FaultKind::access_violation;
    case EXCEPTION_IN_PAGE_ERROR: return FaultKind::in_page_error;
    case EXCEPTION_STACK_OVERFLOW: return FaultKind::stack_overflow;
    case EXCEPTION_ILLEGAL_INSTRUCTION: return FaultKind::illegal_instruction;
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return FaultKind::integer_divide_by_zero;
    case EXCEPTION_INT_OVERFLOW: return FaultKind::integer_overflow;
    case EXCEPTION_BREAKPOINT: return FaultKind::breakpoint;
    case EXCEPTION_DATATYPE_MISALIGNMENT: return FaultKind::datatype_misalignment;
    case EXCEPTION_SINGLE_STEP: return FaultKind::single_step;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return FaultKind::array_bounds_exceeded;
    case EXCEPTION_FLT_STACK_CHECK: return FaultKind::floating_stack_check;
    case EXCEPTION_PRIV_INSTRUCTION: return FaultKind::privileged_instruction;
    case EXCEPTION_NONCONTINUABLE_EXCEPTION: return FaultKind::noncontinuable_exception;
    case EXCEPTION_INVALID_DISPOSITION: return FaultKind::invalid_disposition;
    default: return FaultKind::other;
  }
}

// Runs only for a fault that nothing else handled: the structured exceptions that the C++
// runtime raises and catches for itself never reach it.
LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  // A fault while this thread handles a fault: the report cannot be trusted to finish. A
  // fault on another thread meanwhile goes to the handler, which leaves the run to the first.
  const std::uintptr_t self = current_thread_token();
  std::uintptr_t first = 0;
  if (!faulting_thread.compare_exchange_strong(first, self) && first == self) {
    ::TerminateProcess(::GetCurrentProcess(), code);
  }
  ProcessorFault fault;
  fault.kind = kind_of(code);
  fault.code = code;
  fault.instruction = reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress);
  installed().processor_fault(fault);
  ::TerminateProcess(::GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The faults that the x64 runtime of mingw-w64 takes for itself: its own vectored handler
// (_gnu_exception_handler) lets the program go on after them as if nothing had happened, so
// they would never reach the unhandled-exception filter, and a real one would repeat its
// faulting instruction for ever.
bool continued_by_the_runtime(DWORD code) {
  switch (code) {
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_INT_OVERFLOW: return true;
    default: return false;
  }
}

// First among the vectored handlers: these faults are reported before the runtime's handler
// sees them. Every other exception goes its usual way.
LONG WINAPI on_vectored_exception(EXCEPTION_POINTERS* pointers) {
  if (!continued_by_the_runtime(pointers->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  return on_unhandled_exception(pointers);
}

}  // namespace

BOOL detail::deliver_console_event(DWORD event) { return on_console_control(event); }

void install_event_handlers(const EventHandlers& handlers) {
#ifdef INJGEN_TEST_HOOKS
  test_hooks::load();
#endif
  handler_tables[0] = handlers;
  current_handlers.store(&handler_tables[0]);
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &main_thread,
                         THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0)) {
    main_thread = nullptr;
  }
  ULONG kept = stack_kept_for_faults;
  ::SetThreadStackGuarantee(&kept);
  ::SetUnhandledExceptionFilter(on_unhandled_exception);
  ::AddVectoredExceptionHandler(1, on_vectored_exception);
  // A process started to ignore control-C keeps ignoring it: the system then calls no handler
  // for that event. Writes to a closed pipe fail with a code here; nothing to arrange for that.
  detail::system_calls.set_console_ctrl_handler(on_console_control);
  // Last: it notes the modules of the program, which takes a while.
  detail::prepare_call_chain_walk();
}

void replace_event_handlers(const EventHandlers& handlers) {
  EventHandlers& replacement = handler_tables[1];
  replacement = handlers;
  replacement.main_alternate_stack = handler_tables[0].main_alternate_stack;
  current_handlers.store(&replacement);
}

void hold_events() { events_held.store(true); }

void release_events() { events_held.store(false); }

const char* console_event_name(ConsoleEvent event) {
  switch (event) {
    case ConsoleEvent::interrupt: return "control-C";
    case ConsoleEvent::break_key: return "control-BREAK";
    case ConsoleEvent::close_window: return "the console's close";
  }
  return "control-C";
}

const char* termination_request_name() { return termination_name.load(); }

void end_by_console_event(ConsoleEvent) { exit_process(interrupted_run_status()); }

}  // namespace platform
