// Console events, termination requests and processor faults on POSIX, delivered as signals.
//
// Everything reached from a handler here is signal-safe: no allocation, no locks, no stdio.
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <ucontext.h>
#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <new>

#include "platform/platform.h"
#include "platform/posix/call_chain_walk.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/thread_events.h"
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

// The signal of the termination request being handled, for its name.
std::atomic<int> termination_signal{SIGTERM};

// What hold_events blocked, given back by release_events.
sigset_t mask_before_hold;

// The lowest address the calling thread's stack may grow down to; a fault just below it is a
// stack overflow. Linux keeps a gap of 1 MiB free below the main stack's limit, and a guard
// below each thread's. Thread-local storage of the program itself: reading it is signal-safe.
thread_local std::uintptr_t stack_limit = 0;
constexpr std::uintptr_t stack_guard_reach = 1 << 20;
constexpr std::uintptr_t page = 4096;

// The thread whose fault is being handled, or 0.
std::atomic<std::uintptr_t> faulting_thread{0};

constexpr int console_signals[] = {SIGINT, SIGQUIT, SIGHUP};
// Requests to terminate: SIGTERM, and the signals that end a program by default and have no
// meaning of their own here, which batch schedulers and limits send to end a run (a CPU-time
// limit, the user signals, the timers, a power failure). Each leaves every completed record in
// its file, as SIGTERM does, where the default action would cut the files inside a record.
constexpr int termination_signals[] = {SIGTERM, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR};
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};

// Ends the process as `signal` would have ended it without a handler. Signal-safe.
[[noreturn]] void end_as_by_default(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  detail::system_calls.sigaction(signal, &fallback, nullptr);
  (void)::raise(signal);  // it cannot fail for a signal number the handler was installed for
  // Pending while this handler blocks it: unblocking delivers it.
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal);
}

void on_console_signal(int signal) {
  ConsoleEvent event = signal == SIGINT    ? ConsoleEvent::interrupt
                       : signal == SIGQUIT ? ConsoleEvent::break_key
                                           : ConsoleEvent::close_window;
  installed().console_event(event);
}

void on_termination_signal(int signal) {
  termination_signal.store(signal);
  // As a shell reports a program that the signal ended.
  if (installed().termination_request(128u + static_cast<std::uint32_t>(signal))) end_as_by_default(signal);
}

// Caught rather than ignored: the write that raised it then fails with an error code (EPIPE,
// EFBIG), while a command run at the closing pause still starts with the default action,
// which an ignored signal would pass on to it.
void on_failed_write_signal(int) {}

bool near_stack_limit(std::uintptr_t address) {
  return stack_limit != 0 && address < stack_limit + page && address + stack_guard_reach >= stack_limit;
}

FaultKind kind_of(int signal, const siginfo_t& info) {
  switch (signal) {
    case SIGSEGV: {
      // Only a fault the processor raised has a meaningful address.
      bool raised_by_processor = info.si_code > 0;
      if (raised_by_processor && near_stack_limit(reinterpret_cast<std::uintptr_t>(info.si_addr))) {
        return FaultKind::stack_overflow;
      }
      return FaultKind::access_violation;
    }
    case SIGBUS: return FaultKind::in_page_error;
    case SIGILL: return FaultKind::illegal_instruction;
    case SIGTRAP: return FaultKind::breakpoint;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTOVF: return FaultKind::integer_overflow;
        case FPE_FLTDIV:
        case FPE_FLTOVF:
        case FPE_FLTUND:
        case FPE_FLTRES:
        case FPE_FLTINV:
        case FPE_FLTSUB: return FaultKind::other;
        default: return FaultKind::integer_divide_by_zero;
      }
    default: return FaultKind::other;
  }
}

std::uintptr_t faulting_instruction(const void* context) {
  const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(machine->gregs[REG_EIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(machine->pc);
#else
  (void)machine;
  return 0;
#endif
}

void on_fault_signal(int signal, siginfo_t* info, void* context) {
  if (detail::walk_in_progress()) detail::abandon_walk();
  // A fault while this thread handles a fault: the report cannot be trusted to finish. A
  // fault on another thread meanwhile goes to the handler, which leaves the run to the first.
  const std::uintptr_t self = current_thread_token();
  std::uintptr_t first = 0;
  if (!faulting_thread.compare_exchange_strong(first, self) && first == self) end_as_by_default(signal);
  ProcessorFault fault;
  fault.kind = kind_of(signal, *info);
  fault.code = static_cast<std::uint32_t>(signal);
  fault.instruction = faulting_instruction(context);
  installed().processor_fault(fault);
  end_as_by_default(signal);
}

bool ignored_at_start(int signal) {
  struct sigaction current {};
  return detail::system_calls.sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_IGN;
}

void catch_signal(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  // The asynchronous signals, those the main thread alone takes: none interrupts a handler of another.
  action.sa_mask = detail::main_thread_signals();
  action.sa_flags = flags;
  detail::system_calls.sigaction(signal, &action, nullptr);
}

void find_stack_limit() {
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return;
  void* lowest = nullptr;
  std::size_t size = 0;
  if (::pthread_attr_getstack(&attributes, &lowest, &size) == 0) stack_limit = reinterpret_cast<std::uintptr_t>(lowest);
  ::pthread_attr_destroy(&attributes);
}

void use_alternate_stack(void* stack) {
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = alternate_stack_size;
  ::sigaltstack(&alternate, nullptr);
}

}  // namespace

namespace detail {

sigset_t main_thread_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal : console_signals) ::sigaddset(&set, signal);
  for (int signal : termination_signals) ::sigaddset(&set, signal);
  return set;
}

void* prepare_thread_for_events() {
  find_stack_limit();
  void* stack = new (std::nothrow) char[alternate_stack_size];
  if (stack != nullptr) use_alternate_stack(stack);
  return stack;
}

void leave_thread_for_events(void* alternate_stack) {
  if (alternate_stack == nullptr) return;
  stack_t disabled{};
  disabled.ss_flags = SS_DISABLE;
  ::sigaltstack(&disabled, nullptr);
  delete[] static_cast<char*>(alternate_stack);
}

}  // namespace detail

void install_event_handlers(const EventHandlers& handlers) {
#ifdef INJGEN_TEST_HOOKS
  test_hooks::load();
#endif
  handler_tables[0] = handlers;
  current_handlers.store(&handler_tables[0]);
  find_stack_limit();
  // The fault handler's own stack: after a stack overflow the thread's stack has no room left.
  // Each thread the program starts gets one of its own (prepare_thread_for_events).
  if (handlers.main_alternate_stack != nullptr) use_alternate_stack(handlers.main_alternate_stack);

  // A process started to ignore an event or a request (nohup, a background job) keeps ignoring it.
  for (int signal : console_signals) {
    if (!ignored_at_start(signal)) catch_signal(signal, on_console_signal, SA_RESTART);
  }
  for (int signal : termination_signals) {
    if (!ignored_at_start(signal)) catch_signal(signal, on_termination_signal, SA_RESTART);
  }
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    if (!ignored_at_start(signal)) catch_signal(signal, on_failed_write_signal, SA_RESTART);
  }
  // SA_NODEFER: a fault inside the call-chain walk must reach the handler while it runs.
  for (int signal : fault_signals) {
    struct sigaction action {};
    action.sa_sigaction = on_fault_signal;
    action.sa_mask = detail::main_thread_signals();
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    detail::system_calls.sigaction(signal, &action, nullptr);
  }
  // Last: its first walk loads the unwinder, which takes a while.
  detail::prepare_call_chain_walk();
}

void replace_event_handlers(const EventHandlers& handlers) {
  EventHandlers& replacement = handler_tables[1];
  replacement = handlers;
  replacement.main_alternate_stack = handler_tables[0].main_alternate_stack;
  current_handlers.store(&replacement);
}

void hold_events() {
  const sigset_t held = detail::main_thread_signals();
  ::pthread_sigmask(SIG_BLOCK, &held, &mask_before_hold);
}

void release_events() { ::pthread_sigmask(SIG_SETMASK, &mask_before_hold, nullptr); }

namespace {

int signal_of(ConsoleEvent event) {
  switch (event) {
    case ConsoleEvent::interrupt: return SIGINT;
    case ConsoleEvent::break_key: return SIGQUIT;
    case ConsoleEvent::close_window: return SIGHUP;
  }
  return SIGINT;
}

}  // namespace

const char* console_event_name(ConsoleEvent event) {
  switch (event) {
    case ConsoleEvent::interrupt: return "SIGINT";
    case ConsoleEvent::break_key: return "SIGQUIT";
    case ConsoleEvent::close_window: return "SIGHUP";
  }
  return "SIGINT";
}

const char* termination_request_name() {
  // "SIG" and the system's own abbreviation, in a buffer of this handler's: only the thread
  // that handles the request, the main thread, writes it.
  static char name[16] = "SIG";
  const char* abbreviation = ::sigabbrev_np(termination_signal.load());
  if (abbreviation == nullptr) return "a termination request";
  std::size_t at = 3;
  for (; abbreviation[at - 3] != '\0' && at + 1 < sizeof name; ++at) name[at] = abbreviation[at - 3];
  name[at] = '\0';
  return name;
}

void end_by_console_event(ConsoleEvent event) { end_as_by_default(signal_of(event)); }

}  // namespace platform
