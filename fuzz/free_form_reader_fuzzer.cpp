// Fuzz target: a console reply and a parameter file, cut by the record cutter and read by the
// program's fourteen read statements, each checked against the plain model of the rules.
//
// Input: one byte of set-up, then the bytes of standard input. The console statement reads the
// parameter file's name from them; whatever it leaves is the parameter file.
//   bits 0-1  how the parameter file is requested: block, one byte, one line (0 and 3: block)
//   bits 2-4  the most bytes a request delivers (short reads, as from a pipe)
//   bits 5-6  how the input ends: an empty read, an end-of-file code, a refusal (3: empty read)
//   bit 7     console input is an interactive console (one line per request), else redirected
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "allocation_meter.h"
#include "free_form_model.h"
#include "fuzz_byte_source.h"
#include "fuzz_check.h"
#include "textio/input/free_form_reader.h"
#include "textio/input/record_cutter.h"

namespace fuzz {
namespace {

using textio::ReadFailure;
using textio::ReadStatus;

struct SetUp {
  textio::RequestSize file_requests;
  std::size_t largest_delivery;
  InputEnding ending;
  bool interactive_console;
};

SetUp decode(std::uint8_t byte) {
  constexpr std::size_t deliveries[] = {std::numeric_limits<std::size_t>::max(), 1, 2, 3, 7, 64, 1000, 4096};
  constexpr textio::RequestSize requests[] = {textio::RequestSize::block, textio::RequestSize::one_byte,
                                              textio::RequestSize::one_line, textio::RequestSize::block};
  constexpr InputEnding endings[] = {InputEnding::empty_read, InputEnding::end_of_file_code, InputEnding::refusal,
                                     InputEnding::empty_read};
  return SetUp{requests[byte & 3], deliveries[(byte >> 2) & 7], endings[(byte >> 5) & 3], (byte & 0x80) != 0};
}

const char* kind_name(ModelOutcome::Kind kind) {
  switch (kind) {
    case ModelOutcome::Kind::needs_more: return "the end of the input";
    case ModelOutcome::Kind::failed: return "a failure";
    case ModelOutcome::Kind::kept: return "the item kept";
    case ModelOutcome::Kind::stored: return "a value stored";
  }
  return "?";
}

int failure_number(ReadFailure failure) { return static_cast<int>(failure); }

// Hands the cutter's records to the reader, checking each against the model's cut of the same
// bytes, and the status that ends them against the model's end.
class CheckedRecords : public textio::RecordSource {
 public:
  CheckedRecords(textio::RecordCutter& cutter, const ModelInput& model) : cutter_(cutter), model_(model) {}

  ReadStatus next_record(std::string_view& record) override {
    const ReadStatus status = cutter_.next_record(record);
    const MeterPause pause;
    if (status.ok()) {
      require(taken_ < model_.records.size(), "the cutter made a record after the input had ended");
      if (record != model_.records[taken_]) {
        fail("record " + std::to_string(taken_) + " was cut as " + shown(record) + ", by the rules it is " +
             shown(model_.records[taken_]));
      }
      ++taken_;
      return status;
    }
    if (taken_ != model_.records.size() || status.failure != model_.end.failure ||
        status.native_error != model_.end.native_error) {
      fail("after " + std::to_string(taken_) + " of " + std::to_string(model_.records.size()) +
           " records the cutter ended with failure " + std::to_string(failure_number(status.failure)) + " code " +
           std::to_string(status.native_error) + ", by the rules with failure " +
           std::to_string(failure_number(model_.end.failure)) + " code " + std::to_string(model_.end.native_error));
    }
    return status;
  }

  std::size_t taken() const { return taken_; }
  RecordView remaining_from(std::size_t first) const { return RecordView(model_.records).subspan(first); }

 private:
  textio::RecordCutter& cutter_;
  const ModelInput& model_;
  std::size_t taken_ = 0;
};

// The status of a statement and how many records it took, against the model's outcome.
void check_status(const char* statement, const ReadStatus& status, std::size_t taken, const ModelOutcome& model,
                  RecordView records) {
  require(status.failure != ReadFailure::record_too_long, "a record of a small input could not be held");
  bool agrees = false;
  if (model.kind == ModelOutcome::Kind::needs_more) {
    agrees = status.failure == ReadFailure::end_of_file || status.failure == ReadFailure::refused;
  } else if (taken == model.records_used) {
    if (model.kind == ModelOutcome::Kind::failed) {
      agrees = status.failure == model.failure;
    } else {
      agrees = status.ok() || (model.or_conversion_failure && status.failure == ReadFailure::conversion);
    }
  }
  if (agrees) return;
  std::string first_records;
  for (std::size_t i = 0; i < std::min<std::size_t>(records.size(), 3); ++i) first_records += " " + shown(records[i]);
  fail(std::string(statement) + ": the reader ended with failure " + std::to_string(failure_number(status.failure)) +
       " after " + std::to_string(taken) + " records; by the rules " + kind_name(model.kind) + " (failure " +
       std::to_string(failure_number(model.failure)) + ") after " + std::to_string(model.records_used) +
       " records. Records:" + first_records);
}

// The statements of one run, in the program's order. Each returns false when the run ends there.
class Statements {
 public:
  Statements(CheckedRecords& source, const char* channel) : source_(source), channel_(channel) {}

  bool integer() {
    constexpr std::int32_t untouched = 777;
    std::int32_t item = untouched;
    const std::size_t first = source_.taken();
    const ReadStatus status = textio::read_integer_item(source_, item);
    const MeterPause pause;
    const ModelOutcome model = model_integer_statement(source_.remaining_from(first));
    check_status(name("integer"), status, source_.taken() - first, model, source_.remaining_from(first));
    if (!status.ok()) return false;
    if (model.kind == ModelOutcome::Kind::kept) {
      require(item == untouched, "the integer item changed although the value was null");
    } else if (std::find(model.integers.begin(), model.integers.end(), item) == model.integers.end()) {
      fail(std::string(name("integer")) + ": read " + std::to_string(item) + " from " +
           shown(source_.remaining_from(first)[model.records_used - 1]) + ", by the rules " +
           std::to_string(model.integers[model.integers.size() / 2]));
    }
    return true;
  }

  bool real() {
    constexpr float untouched = 7.0f;
    float item = untouched;
    const std::size_t first = source_.taken();
    const ReadStatus status = textio::read_real_item(source_, item);
    const MeterPause pause;
    const ModelOutcome model = model_real_statement(source_.remaining_from(first));
    check_status(name("real"), status, source_.taken() - first, model, source_.remaining_from(first));
    if (!status.ok()) return false;
    const auto bits = std::bit_cast<std::uint32_t>(item);
    if (model.kind == ModelOutcome::Kind::kept) {
      require(bits == std::bit_cast<std::uint32_t>(untouched), "the real item changed although the value was null");
    } else if (bits != model.real_bits) {
      char message[160];
      // Fits: two 8-digit words and two values of at most 16 characters.
      (void)std::snprintf(message, sizeof message, "read bits %08x (%.9g), by the rules %08x (%.9g), from ", bits,
                          double(item), model.real_bits, double(std::bit_cast<float>(model.real_bits)));
      fail(std::string(name("real")) + ": " + message + shown(source_.remaining_from(first)[model.records_used - 1]));
    }
    return true;
  }

  bool text(std::size_t length) {
    constexpr char untouched = '#';
    // A buffer of exactly the item's length, so that a write past it trips the address sanitizer.
    std::unique_ptr<char[]> item;
    {
      const MeterPause pause;
      item = std::make_unique<char[]>(length);
    }
    std::fill_n(item.get(), length, untouched);
    const std::size_t first = source_.taken();
    const ReadStatus status = textio::read_text_item(source_, item.get(), length);
    const MeterPause pause;
    const ModelOutcome model = model_text_statement(source_.remaining_from(first), length);
    check_status(name("text"), status, source_.taken() - first, model, source_.remaining_from(first));
    const std::string_view value(item.get(), length);
    const bool agrees =
        model.kind == ModelOutcome::Kind::kept ? value == std::string(length, untouched) : value == model.text;
    if (status.ok() && !agrees) {
      fail(std::string(name("text")) + ": read " + shown(value) + ", by the rules " +
           (model.kind == ModelOutcome::Kind::kept ? std::string("the item kept") : shown(model.text)));
    }
    // The buffer goes while the meter is paused, as it came.
    item.reset();
    return status.ok();
  }

 private:
  const char* name(const char* kind) {
    label_ = std::string(channel_) + " " + kind + " statement";
    return label_.c_str();
  }

  CheckedRecords& source_;
  const char* channel_;
  std::string label_;
};

// The bound on what reading may hold: each cutter keeps a read-ahead and a record, each at most
// twice the bytes in it and briefly its old buffer beside the new one while it grows, and a
// file's read-ahead asks for a block more than it has. Growth faster than the input trips it.
std::int64_t memory_bound(std::size_t input_bytes) {
  constexpr std::int64_t block = std::int64_t{64} * 1024;
  return 6 * static_cast<std::int64_t>(input_bytes) + 4 * block;
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  if (size == 0) return 0;
  const SetUp set_up = decode(data[0]);
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const ModelInput console_model = model_records(input, set_up.ending);
  std::optional<ModelInput> file_model;

  std::int64_t peak = 0;
  {
    const AllocationMeter meter;
    // A redirected console is read one byte per request, so that nothing past the reply is taken.
    FuzzByteSource console_bytes(input, set_up.largest_delivery, set_up.interactive_console, set_up.ending,
                                 !set_up.interactive_console);
    textio::RecordCutter console_cutter(
        console_bytes, set_up.interactive_console ? textio::RequestSize::one_line : textio::RequestSize::one_byte);
    CheckedRecords console(console_cutter, console_model);
    Statements console_statements(console, "console");

    if (console_statements.text(10)) {
      const std::size_t taken = console_bytes.delivered();
      require(taken == input.size() || input[taken - 1] == '\n', "console input was read past the reply's line end");
      const std::string_view file = input.substr(taken);
      {
        const MeterPause pause;
        file_model = model_records(file, set_up.ending);
      }
      FuzzByteSource file_bytes(file, set_up.largest_delivery, set_up.file_requests == textio::RequestSize::one_line,
                                set_up.ending, set_up.file_requests == textio::RequestSize::one_byte);
      textio::RecordCutter file_cutter(file_bytes, set_up.file_requests);
      CheckedRecords parameters(file_cutter, *file_model);
      Statements statements(parameters, "parameter file");
      // The number of points, the plane, ten reals and the output name.
      bool going = statements.integer() && statements.text(2);
      for (int i = 0; going && i < 10; ++i) going = statements.real();
      if (going) statements.text(45);
    }
    peak = meter.peak_bytes();
  }
  if (peak > memory_bound(input.size())) {
    fail("reading " + std::to_string(input.size()) + " bytes held " + std::to_string(peak) +
         " bytes, above the bound " + std::to_string(memory_bound(input.size())));
  }
  return 0;
}
