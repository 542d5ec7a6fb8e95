// A scripted run's parameter file: its thirteen records, each failure named with its line.
#include "generator/parameter_records.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "generator/output_files.h"
#include "generator/run_notices.h"
#include "generator/sweep_steps.h"
#include "outputs/plain_failures.h"
#include "textio/input/free_form_reader.h"
#include "textio/input/numeric_syntax.h"
#include "textio/input/record_cutter.h"

namespace generator {
namespace {

// Reads the thirteen records of a parameter file in a fixed order and words every failure with the
// place it happened. read_parameter_file opens the input, and read_parameter_records then runs one
// read statement per record through a LineSource, which counts lines and remembers where the
// current value began. Those places are kept for nonsense_value, which checks afterwards the
// values that were readable but unusable. The record index, from 0 to 12, ties together names,
// kinds, fields and places, so a change of order must be made in all of them.
constexpr std::string_view record_names[parameter_records] = {
    "the number of points",
    "the plane",
    "the plane position",
    "the disc diameter",
    "the centre's first coordinate",
    "the centre's second coordinate",
    "the velocity's x component",
    "the velocity's y component",
    "the velocity's z component",
    "the particle diameter",
    "the temperature",
    "the mass flow",
    "the output name",
};

// The longest value a message quotes whole.
constexpr std::size_t longest_quoted_value = 40;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

class HandleBytes : public textio::ByteSource {
 public:
  // The handle is only borrowed: read_parameter_file, which opened it, also closes it.
  explicit HandleBytes(platform::Handle handle) : handle_(handle) {}
  platform::IoResult read_bytes(char* buffer, std::size_t size) override {
    return platform::read_some(handle_, buffer, size);
  }

 private:
  platform::Handle handle_;
};

// The records of the parameter file, counted as lines, with the first line of each statement
// that holds anything but blanks: where its value begins.
class LineSource : public textio::RecordSource {
 public:
  LineSource(textio::ByteSource& bytes, textio::RequestSize request_size) : cutter_(bytes, request_size) {}

  textio::ReadStatus next_record(std::string_view& record) override {
    const textio::ReadStatus status = cutter_.next_record(record);
    if (!status.ok()) return status;
    // Counted only after a successful read, so when a read fails line() is still the last good
    // line and the failing one is line() + 1.
    ++line_;
    // Zero means that no value has been seen yet, which works because lines count from 1. Later
    // records of the same statement, such as the rest of a quotation, leave the first place
    // standing.
    if (value_line_ == 0 && record.find_first_not_of(" \t") != std::string_view::npos) {
      value_line_ = line_;
      // A copy, so that value_text() can still quote the value after further records have been
      // read.
      value_record_.assign(record);
    }
    return status;
  }

  // line_ is left alone, since line numbers run on through the whole file while the value's place
  // belongs to one statement.
  void begin_statement() { value_line_ = 0, value_record_.clear(); }
  long line() const { return line_; }
  long value_line() const { return value_line_; }

  // The value as written: the record from its first character that is not a blank, up to the
  // next blank, comma or slash, cut for a message.
  std::string value_text() const {
    // For the record "  0.5, 3" begin stops at 2 and end at 5, which gives "0.5". Quotation marks
    // have no meaning here, so a quoted text with a blank inside is cut at that blank. Without a
    // remembered record the result is empty.
    std::size_t begin = 0;
    while (begin < value_record_.size() && is_blank(value_record_[begin])) ++begin;
    std::size_t end = begin;
    while (end < value_record_.size() && !is_blank(value_record_[end]) && value_record_[end] != ',' &&
           value_record_[end] != '/') {
      ++end;
    }
    if (end == begin && begin < value_record_.size()) ++end;  // a comma or a slash on its own
    std::string text = value_record_.substr(begin, end - begin);
    // A cut value is 43 characters long with its dots, so a size above longest_quoted_value also
    // tells fail_to_read that the value was long.
    if (text.size() > longest_quoted_value) text = text.substr(0, longest_quoted_value) + "...";
    return text;
  }

 private:
  textio::RecordCutter cutter_;
  long line_ = 0;
  long value_line_ = 0;
  std::string value_record_;
};

enum class ItemKind { integer, real, text };

// Indexes 2 to 11 are the ten reals. This range must match the `reals` arrays below, which are
// reached with index - 2.
ItemKind kind_of_record(std::size_t index) {
  if (index == 0) return ItemKind::integer;
  if (index == 1 || index == parameter_records - 1) return ItemKind::text;
  return ItemKind::real;
}

// Indexes count from 0 and messages from 1: index 4 gives "record 5, the centre's first
// coordinate".
std::string record_label(std::size_t index) {
  return "record " + std::to_string(index + 1) + ", " + std::string(record_names[index]);
}

std::string at_line(const std::string& shown_name, long line) { return shown_name + ":" + std::to_string(line); }

// Why a value that the reader refused cannot be read, in the words of its item's kind.
std::string refused_value(ItemKind kind, const std::string& text, textio::ReadFailure failure) {
  namespace detail = textio::detail;
  const std::string quoted = "'" + text + "'";
  const bool good_syntax = detail::check_numeric_syntax(text) == textio::ReadFailure::none;
  switch (kind) {
    case ItemKind::integer:
      // When the text is well formed as an integer and only its conversion failed, its size is the
      // reason left, as for 3000000000, which is above 2147483647. Anything else is reported as no
      // integer at all.
      if (failure == textio::ReadFailure::conversion && good_syntax && detail::has_integer_form(text)) {
        return quoted + " is outside the range of a 32-bit integer";
      }
      return quoted + " is not an integer";
    case ItemKind::real: {
      detail::DecimalParts parts;
      if (failure == textio::ReadFailure::conversion && good_syntax &&
          detail::split_real_form(text, parts) == textio::ReadFailure::none) {
        return quoted + " is too large for a single-precision number";
      }
      return quoted + " is not a number";
    }
    case ItemKind::text: break;
  }
  return quoted + " cannot be read as a text";
}

// Called only with a failed status and never returns, so the caller may treat the value as read on
// the next line.
[[noreturn]] void fail_to_read(const LineSource& source, std::size_t index, const textio::ReadStatus& status,
                               const std::string& shown_name) {
  using textio::ReadFailure;
  const ItemKind kind = kind_of_record(index);
  switch (status.failure) {
    case ReadFailure::end_of_file:
      if (source.value_line() != 0) {
        // Only a quotation goes on past its line.
        outputs::fail(outputs::Failure::end_of_input, at_line(shown_name, source.value_line()),
                      "the quotation is not closed before the end of the file (" + record_label(index) + ")");
      }
      // The index equals the number of records already read, so index 4 says "4 records". The 13
      // is written out in the message and has to follow parameter_records.
      outputs::fail(outputs::Failure::end_of_input, shown_name,
                    std::to_string(index) + (index == 1 ? " record" : " records") + ", 13 needed (the next is " +
                        std::string(record_names[index]) + ")");
    case ReadFailure::record_too_long:
      outputs::fail(outputs::Failure::record_too_long, at_line(shown_name, source.line() + 1),
                    "a line longer than 64 MiB (" + record_label(index) + ")");
    case ReadFailure::refused: outputs::fail_with_error(outputs::Failure::read_error, shown_name, status.native_error);
    case ReadFailure::syntax:
    case ReadFailure::conversion: {
      const outputs::Failure failure =
          status.failure == ReadFailure::syntax ? outputs::Failure::syntax : outputs::Failure::conversion;
      const std::string text = source.value_text();
      if (kind == ItemKind::text && status.failure == ReadFailure::syntax && text.size() > longest_quoted_value) {
        outputs::fail(failure, at_line(shown_name, source.value_line()),
                      "a text of more than 2049 characters (" + record_label(index) + ")");
      }
      outputs::fail(failure, at_line(shown_name, source.value_line()),
                    refused_value(kind, text, status.failure) + " (" + record_label(index) + ")");
    }
    case ReadFailure::none: break;
  }
  outputs::fail(outputs::Failure::read_error, shown_name, "cannot be read");
}

std::string shortest(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc{} ? std::string(text, end) : std::string("?");
}

}  // namespace

// The index is not checked, so it must be below parameter_records.
std::string_view record_name(std::size_t index) { return record_names[index]; }

InjectionParameters read_parameter_records(platform::Handle handle, const std::string& shown_name,
                                           RecordPlaces& places) {
  HandleBytes bytes(handle);
  // A person typing the records at a terminal gives them a line at a time.
  LineSource source(
      bytes, platform::is_interactive_console(handle) ? textio::RequestSize::one_line : textio::RequestSize::block);
  InjectionParameters parameters;
  // In record order, starting with record index 2. nonsense_value lists the same fields in the
  // same order.
  float* const reals[] = {&parameters.plane_position,
                          &parameters.disc_diameter,
                          &parameters.centre_1,
                          &parameters.centre_2,
                          &parameters.u,
                          &parameters.v,
                          &parameters.w,
                          &parameters.diameter,
                          &parameters.temperature,
                          &parameters.mass_flow};
  for (std::size_t index = 0; index < parameter_records; ++index) {
    // Forgets the previous record's value. Otherwise a failure here would be reported at the
    // earlier line, and the end of the file would look like an open quotation.
    source.begin_statement();
    textio::ReadStatus status;
    switch (kind_of_record(index)) {
      case ItemKind::integer: status = textio::read_integer_item(source, parameters.desired_points); break;
      case ItemKind::real: status = textio::read_real_item(source, *reals[index - 2]); break;
      case ItemKind::text:
        status = index == 1 ? textio::read_text_item(source, parameters.plane.text, plane_code_length)
                            : textio::read_text_item(source, parameters.output_name, file_name_length);
        break;
    }
    if (!status.ok()) fail_to_read(source, index, status, shown_name);
    // Kept for good values too, because nonsense_value runs after the source is gone and still has
    // to name the line.
    places.line[index] = source.value_line();
    places.text[index] = source.value_text();
  }
  return parameters;
}

// Checks run in record order and the first finding is returned, so a file with several bad values
// reports the one with the lowest record number.
std::string nonsense_value(const InjectionParameters& parameters, const RecordPlaces& places,
                           const std::string& shown_name, bool output_name_used) {
  const auto refusal = [&](std::size_t index, const std::string& reason) {
    return at_line(shown_name, places.line[index]) + ": " + reason + " (record " + std::to_string(index + 1) + ")";
  };
  if (parameters.desired_points < 1) {
    return refusal(0,
                   "the number of points is " + std::to_string(parameters.desired_points) + "; it must be at least 1");
  }
  if (detail::plane_of(parameters.plane) == detail::Plane::none) {
    return refusal(1, "the plane code '" + shown_plane_code(parameters.plane) + "' is none of xy, xz and yz");
  }
  const float reals[] = {parameters.plane_position,
                         parameters.disc_diameter,
                         parameters.centre_1,
                         parameters.centre_2,
                         parameters.u,
                         parameters.v,
                         parameters.w,
                         parameters.diameter,
                         parameters.temperature,
                         parameters.mass_flow};
  for (std::size_t i = 0; i < std::size(reals); ++i) {
    const std::size_t index = i + 2;
    const std::string value = std::string(record_names[index]) + " is " + shortest(reals[i]);
    // Tested before the signs, so a NaN or an infinity is reported as not finite whichever record
    // holds it.
    if (!std::isfinite(reals[i])) return refusal(index, value + "; it must be finite");
    // Index 3 is the disc diameter, where zero is refused as well. For index 11, the mass flow,
    // zero is accepted.
    if (index == 3 && !(reals[i] > 0)) return refusal(index, value + "; it must be positive");
    if (index == 11 && reals[i] < 0) return refusal(index, value + "; it must not be negative");
  }
  // Qualified because the parameter shown_name hides the function of that name. A field of nothing
  // but blanks or zero bytes counts as empty.
  if (output_name_used && generator::shown_name(std::string(parameters.output_name, file_name_length)).empty()) {
    return refusal(parameter_records - 1, "the output name is empty");
  }
  return {};
}

ParameterFile read_parameter_file(const std::string& name) {
  ParameterFile file;
  const bool standard_input = name == "-";
  file.shown_name = standard_input ? "standard input" : name;
  platform::Handle handle = platform::standard_handle(platform::StandardStream::input);
  if (!standard_input) {
    const platform::OpenResult opened = platform::open_for_reading(name);
    if (opened.failure != platform::OpenFailure::none) {
      outputs::fail_with_error(outputs::failure_of(opened.failure), name, opened.native_error);
    }
    handle = opened.handle;
  }
  // Taken while the handle is still open, as it is closed once the records are read.
  file.identity = platform::handle_identity(handle);
  file.parameters = read_parameter_records(handle, file.shown_name, file.places);
  // Standard input was not opened here, so it is left open.
  if (!standard_input) (void)platform::close_handle(handle);
  return file;
}

}  // namespace generator
