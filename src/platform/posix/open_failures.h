// The reasons the program reports for a refused open, from errno: one table for every open.
#pragma once

#include "platform/platform.h"

namespace platform::detail {

// The one place where an errno of an open request becomes a reason the program reports.
OpenFailure failure_from_errno(int code);

}  // namespace platform::detail
