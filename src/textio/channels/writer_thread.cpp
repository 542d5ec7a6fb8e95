// A thread of its own on which a disk file's gathered records reach the file while the main
// thread goes on making records.
#include "textio/channels/writer_thread.h"

#include <exception>

#include "platform/platform.h"

namespace textio {

bool WriterThread::start(void (*run)(void* argument), void* argument) {
  try {
    thread_ = std::thread([run, argument] {
      // A signal that arrives in the instant before this runs the handler here as it would on
      // the main thread: every handler ends the process or leaves the run as it was.
      platform::block_signals_in_this_thread();
      run(argument);
    });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void WriterThread::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace textio
