// A thread of its own on which a disk file's gathered records reach the file while the main
// thread goes on making records.
#pragma once

#include "platform/platform.h"

namespace textio {

class WriterThread {
 public:
  WriterThread() = default;
  ~WriterThread() { join(); }
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Starts `run(argument)` on a thread of its own (see platform::start_thread: the console
  // events stay with the main thread, faults are reported). Returns false, with nothing
  // started, when the system gives the process no further thread.
  bool start(void (*run)(void* argument), void* argument) { return platform::start_thread(thread_, run, argument); }

  // Waits until `run` has returned; at once when nothing was started. Tell `run` to return first.
  void join() { platform::join_thread(thread_); }

 private:
  platform::Thread thread_;
};

}  // namespace textio
