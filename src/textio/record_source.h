// A sequence of input records, as the free-form reader consumes them.
#pragma once

#include <string_view>

#include "textio/read_status.h"

namespace textio {

class RecordSource {
 public:
  virtual ~RecordSource() = default;

  // Takes the next record (the bytes of one line without its line end) into `record`, which
  // stays valid until the next call. At end of file the status carries error 24; a failed
  // request carries 39 (or 24 when the platform signalled the end as a failure) with the
  // native code; a record that cannot be held carries 22.
  virtual ReadStatus next_record(std::string_view& record) = 0;
};

}  // namespace textio
