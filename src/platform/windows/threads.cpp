// The signal mask of the threads that the program starts, on Win32.
#include "platform/platform.h"

namespace platform {

// Console events arrive on a thread of the console's own, whatever the other threads do.
void block_signals_in_this_thread() {}

}  // namespace platform
