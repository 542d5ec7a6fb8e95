// The outcome of one read step: success, or the error number that ends the run.
#pragma once

namespace textio {

struct ReadStatus {
  int error_number = 0;  // 0: success; otherwise 24, 59, 64, 39, 22 or 41
  int native_error = 0;  // operating-system code left by a failed request, for the system line

  bool ok() const { return error_number == 0; }
};

inline constexpr ReadStatus read_ok{};

}  // namespace textio
