// Free-form (list-directed) reading of one value per statement from a record source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/input/read_status.h"
#include "textio/input/record_source.h"

namespace textio {

// Each function is one read statement: it takes the next record of `source`, skips blanks,
// tabs and empty records up to the value, converts it and stores it into `item`. A null value
// (comma, r* followed by a separator) or a slash leaves `item` as it was. Whatever follows the
// value in its record is discarded. On failure the status says why (the end of the input, a
// syntax or conversion failure, or the source's own failure); the item's content is then
// unspecified.
ReadStatus read_integer_item(RecordSource& source, std::int32_t& item);
ReadStatus read_real_item(RecordSource& source, float& item);
// A text item of `length` bytes, blank-padded; a longer value is cut to `length`.
ReadStatus read_text_item(RecordSource& source, char* item, std::size_t length);

}  // namespace textio
