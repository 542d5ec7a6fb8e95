// How much memory a fatal report may use, alike on every platform. Portable code only: this
// file includes no header of an operating system.
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace platform {

ReportMemory report_memory() {
#ifdef INJGEN_TEST_HOOKS
  return test_hooks::report_memory();
#else
  return ReportMemory::whole;
#endif
}

}  // namespace platform
