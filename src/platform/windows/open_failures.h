// The reasons the program reports for a refused open, from Win32 codes: one table for every open.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace platform::detail {

// The one place where a Win32 code of an open request becomes a reason the program reports.
OpenFailure failure_from_code(DWORD code);

}  // namespace platform::detail
