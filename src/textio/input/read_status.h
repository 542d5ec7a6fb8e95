// The outcome of one read step: success, or why reading failed.
#pragma once

namespace textio {

// Why a read statement could not store its value. The statement that made the read turns a
// failure into its numbered report; nothing here reports anything.
enum class ReadFailure {
  none,
  end_of_file,      // no further record, also inside an open quotation
  syntax,           // a value that breaks the free-form syntax
  conversion,       // a value that cannot be converted to its item's type
  refused,          // the platform refused a read request
  record_too_long,  // the record buffer could not be enlarged
};

struct ReadStatus {
  ReadFailure failure = ReadFailure::none;
  int native_error = 0;  // operating-system code left by a failed request, for the system line

  bool ok() const { return failure == ReadFailure::none; }
};

inline constexpr ReadStatus read_ok{};

}  // namespace textio
