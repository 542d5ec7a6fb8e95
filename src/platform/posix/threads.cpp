// The signal mask of the threads that the program starts, on POSIX.
#include <pthread.h>
#include <signal.h>

#include "platform/platform.h"

namespace platform {

void block_signals_in_this_thread() {
  sigset_t all;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace platform
