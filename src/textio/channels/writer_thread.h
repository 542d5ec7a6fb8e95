// A thread of its own on which a disk file's gathered records reach the file while the main
// thread goes on making records.
#pragma once

#include <thread>

namespace textio {

class WriterThread {
 public:
  WriterThread() = default;
  ~WriterThread() { join(); }
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Starts `run(argument)` on a thread of its own, in which every signal is blocked so that the
  // events of the run reach the main thread. Returns false, with nothing started, when the
  // system gives the process no further thread.
  bool start(void (*run)(void* argument), void* argument);

  // Waits until `run` has returned; at once when nothing was started. Tell `run` to return first.
  void join();

 private:
  std::thread thread_;
};

}  // namespace textio
