// A sequence of input records, as the free-form reader consumes them.
#pragma once

#include <string_view>

#include "textio/input/read_status.h"

namespace textio {

class RecordSource {
 public:
  virtual ~RecordSource() = default;

  // Takes the next record (the bytes of one line without its line end) into `record`, which
  // stays valid until the next call. At end of file the status is end_of_file (with the native
  // code when the platform signalled the end as a failed read); a refused request is refused
  // with its native code; a record that cannot be held is record_too_long.
  virtual ReadStatus next_record(std::string_view& record) = 0;
};

}  // namespace textio
