// A design run from the command line: a design's injectors through the writers of every format
// it names, each file whole or not at all.
#include "generator/design_run.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "design/design_reader.h"
#include "generator/design_summary.h"
#include "generator/output_files.h"
#include "generator/parameter_records.h"
#include "generator/plain_run.h"
#include "generator/run_notices.h"
#include "generator/scripted_handlers.h"
#include "generator/written_positions.h"
#include "injectors/design_of_parameters.h"
#include "injectors/design_streams.h"
#include "outputs/output_set.h"
#include "outputs/plain_failures.h"
#include "outputs/run_state.h"
#include "pipeline/stream_flow.h"
#include "platform/platform.h"
#include "writers/csv_writer.h"
#include "writers/fluent_writer.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"
#include "writers/stream_census.h"

namespace generator {
namespace {

using outputs::Failure;
using outputs::OutputTarget;

// A design is a few kilobytes; a file far larger is not one.
constexpr std::size_t largest_design = std::size_t{64} << 20;

// Fluent's records hold 9 digits where the design leaves them to injgen: every value then reads
// back as itself. The tables and the CSV hold the shortest text that does.
constexpr int fluent_auto_digits = 9;

enum class Format { fluent, openfoam, entry, csv };

struct DesignOutput {
  Format format;
  OutputTarget target;
};

// Every message on standard error after "injgen: ", the last one ending the run with status 1.
[[noreturn]] void fail_with_messages(const std::vector<std::string>& messages) {
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    write_line(platform::StandardStream::error, "injgen: " + messages[i]);
  }
  outputs::fail(Failure::refused, "", messages.empty() ? "the design cannot be run" : messages.back());
}

// The outputs the design names, always in one order (the Fluent file, the OpenFOAM table, its
// entry, the CSV), each decided and checked before anything is opened.
std::vector<DesignOutput> decide_outputs(const design::Design& design, const InputFile& input,
                                         const std::string& design_name, bool checking) {
  std::vector<DesignOutput> chosen;
  const struct {
    Format format;
    const std::optional<std::string>& name;
    const char* role;
  } named[] = {
      {Format::fluent, design.output.fluent, "Fluent file"},
      {Format::openfoam, design.output.openfoam, "OpenFOAM table"},
      {Format::entry, design.output.openfoam_entry, "OpenFOAM entry"},
      {Format::csv, design.output.csv, "CSV file"},
  };
  for (const auto& output : named) {
    if (output.name) chosen.push_back({output.format, target_of(output.role, *output.name, checking)});
  }
  std::vector<const OutputTarget*> targets;
  targets.reserve(chosen.size());
  for (const DesignOutput& output : chosen) targets.push_back(&output.target);
  check_distinct_targets(targets, input.identity, design_name, checking, "design");
  return chosen;
}

const DesignOutput* output_of(const std::vector<DesignOutput>& outputs, Format format) {
  for (const DesignOutput& output : outputs) {
    if (output.format == format) return &output;
  }
  return nullptr;
}

// What the OpenFOAM writer is asked for, from the design's [output] and [openfoam] keys.
writers::OpenFoamSettings openfoam_settings(const design::Design& design, const OutputTarget& table) {
  writers::OpenFoamSettings settings;
  settings.kind = design.output.openfoam_kind == design::OpenFoamKind::reacting ? writers::OpenFoamKind::reacting
                                                                                : writers::OpenFoamKind::kinematic;
  settings.digits = design.output.digits.value_or(writers::shortest_digits);
  if (design.openfoam) {
    settings.start = design.openfoam->start;
    settings.duration = design.openfoam->duration;
    settings.time_step = design.openfoam->time_step;
  }
  // The cloud reads the table by its name in the case's constant folder.
  const std::string& path = table.kind == OutputTarget::Kind::whole_file ? table.path : table.name;
  settings.input_file = path.substr(platform::directory_part_length(path));
  return settings;
}

// A sink that takes every byte and keeps none: a table made for its tally alone.
class DiscardingSink final : public pipeline::ByteSink {
 public:
  char* room(std::size_t size) override {
    if (size > bytes_.size()) bytes_.resize(size);
    return bytes_.data();
  }
  void commit(std::size_t) override {}

 private:
  std::vector<char> bytes_;
};

// The precision warning of each file whose written positions have a fault.
std::vector<std::string> position_warnings(injectors::DesignStreams& streams, const design::Design& design,
                                           const std::vector<DesignOutput>& outputs, const WrittenFaults& faults,
                                           const CoordinateText& text) {
  std::vector<std::string> warnings;
  std::optional<WrittenFaults> csv_faults;
  std::optional<MoreDigits> more;
  for (const DesignOutput& output : outputs) {
    if (output.format == Format::entry) continue;
    const WrittenFaults* these = &faults;
    CoordinateText written = text;
    if (output.format == Format::csv && text.digits == 0 && faults.negative_zero) {
      // The CSV's shortest text writes -0 apart from 0, which the records and the tables do not.
      written.zeros_alike = false;
      if (!csv_faults) csv_faults = written_faults(streams, design, written);
      these = &*csv_faults;
    }
    if (!these->any()) continue;
    if (!more) more = more_design_digits(streams, design, text);
    PrecisionFaults precision{these->repeats, these->uneven};
    const bool fluent = output.format == Format::fluent;
    const int digits = written.digits == 0 ? fluent_auto_digits : written.digits;
    std::string holding =
        (fluent ? "the records hold " : "the rows hold ") + std::to_string(digits) + " significant digits";
    if (!fluent && written.digits == 0) holding = "the rows hold each value's shortest text";
    std::string subject = output.target.name;
    double spacing = 0;
    if (these->repeats == 0) {
      subject += ": injector '" + these->uneven_injector + "'";
      spacing = these->uneven_spacing;
    }
    warnings.push_back(precision_warning(subject, these->points, textio::PointRecordShape{digits}, precision, *more,
                                         spacing, WarningReader::command_line, holding));
  }
  return warnings;
}

}  // namespace

void run_design(const DesignRun& run) {
  install_scripted_handlers();
  try {
    const InputFile input = read_input_file(run.design_file, largest_design);
    const design::DesignReading reading = design::read_design(input.text, run.design_file, run.overrides);
    if (!reading.design) fail_with_messages(reading.messages);
    const design::Design& design = *reading.design;
    injectors::DesignPlan plan = injectors::plan_design(design);
    if (!plan.streams) fail_with_messages(plan.messages);
    injectors::DesignStreams& streams = *plan.streams;

    const std::vector<DesignOutput> outputs = decide_outputs(design, input, run.design_file, run.check_only);
    const DesignOutput* fluent = output_of(outputs, Format::fluent);
    const DesignOutput* table = output_of(outputs, Format::openfoam);
    const DesignOutput* csv = output_of(outputs, Format::csv);
    if (run.print_openfoam_entry && table == nullptr) {
      outputs::fail(Failure::refused, run.design_file,
                    "--print-openfoam-entry: the design writes no OpenFOAM table (output.openfoam)");
    }
    const int fluent_digits = design.output.digits.value_or(fluent_auto_digits);
    const int table_digits = design.output.digits.value_or(writers::shortest_digits);

    // The first pass: the census the table's plan needs, the mass flows the files will hold, and
    // the positions their digits cannot tell apart (with as many more passes as counting them
    // in bounded memory takes).
    writers::StreamCensus census;
    WrittenMassFlow fluent_mass(MassText::fluent, fluent_digits);
    WrittenMassFlow csv_mass(MassText::csv, table_digits);
    std::vector<pipeline::StreamWriter*> along;
    if (table != nullptr) along.push_back(&census);
    if (fluent != nullptr) along.push_back(&fluent_mass);
    if (csv != nullptr) along.push_back(&csv_mass);
    const CoordinateText text{design.output.digits.value_or(0), true};
    std::vector<std::string> warnings;
    WrittenFaults faults;
    try {
      faults = written_faults(streams, design, text, along);
      warnings = position_warnings(streams, design, outputs, faults, text);
    } catch (const std::bad_alloc&) {
      // A warning is told when there is memory to find it; the first pass is then made without.
      pipeline::write_streams(streams, streams.injectors(), along);
      streams.restart();
    }

    std::optional<writers::OpenFoamPlan> openfoam;
    if (table != nullptr) {
      const writers::OpenFoamPlanOutcome outcome =
          writers::plan_openfoam_table(streams.injectors(), census, openfoam_settings(design, table->target));
      if (!outcome.plan) outputs::fail(Failure::refused, run.design_file, outcome.refusal);
      openfoam = *outcome.plan;
      // Where the rows a table may hold cannot give every size class its share, OpenFOAM would
      // inject the classes in other proportions than the design's: a warning, as a precision
      // fault is.
      if (openfoam->largest_share_error > openfoam->tolerance) {
        warnings.push_back(table->target.name + ": " + std::to_string(openfoam->rows) +
                           " rows give a size class a share of the mass " +
                           writers::percent(openfoam->largest_share_error) +
                           " off the design's, beyond the tolerance of " + writers::percent(openfoam->tolerance) +
                           " (its streams' masses differ by more than the rows a table may hold can tell)");
      }
    }

    std::int64_t stream_count = 0;
    for (const injectors::InjectorSummary& summary : streams.summaries()) stream_count += summary.streams;
    double designed = 0;
    for (const pipeline::InjectorInfo& info : streams.injectors()) designed += info.total_mass_flow;
    const auto summary_lines = [&](const writers::OpenFoamTableTally* tally, const char* prefix) {
      std::vector<std::string> lines;
      for (const DesignOutput& output : outputs) {
        const std::string name = prefix + output.target.name;
        if (output.format != Format::entry) {
          for (const std::string& line : injector_lines(name, streams)) lines.push_back(line);
        }
        switch (output.format) {
          case Format::fluent:
            lines.push_back(written_file_line(name, stream_count, designed, fluent_mass.total()));
            break;
          case Format::csv: lines.push_back(written_file_line(name, stream_count, designed, csv_mass.total())); break;
          case Format::openfoam: lines.push_back(openfoam_file_line(name, *openfoam, *tally)); break;
          case Format::entry: lines.push_back(entry_file_line(name, table->target.name)); break;
        }
      }
      return lines;
    };
    const std::string entry_text = openfoam ? writers::openfoam_entry_text(*openfoam) : std::string();

    if (run.check_only) {
      writers::OpenFoamTableTally tally;
      if (openfoam) {
        // The table's rows, counted as writing it counts them.
        DiscardingSink nowhere;
        writers::OpenFoamTableWriter rows(nowhere, *openfoam);
        pipeline::StreamWriter* const writers[] = {&rows};
        pipeline::write_streams(streams, streams.injectors(), writers);
        streams.restart();
        tally = rows.tally();
      }
      // The entry after the summary, as a run that writes prints them.
      std::vector<std::string> lines = run.quiet ? std::vector<std::string>() : summary_lines(&tally, "would write ");
      if (run.print_openfoam_entry) lines.push_back(entry_text);
      end_check(lines, warnings, false);
    }
    if (run.strict && !warnings.empty()) refuse_for_warnings(warnings);

    // Every file from one pass over the streams, each whole or not at all.
    std::vector<OutputTarget> targets;
    targets.reserve(outputs.size());
    for (const DesignOutput& output : outputs) targets.push_back(output.target);
    outputs::OutputSet files(targets);
    std::vector<std::unique_ptr<pipeline::StreamWriter>> writers;
    writers::OpenFoamTableWriter* table_writer = nullptr;
    const double spacing = streams.summaries().empty() ? 0 : streams.summaries().front().spacing;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      switch (outputs[i].format) {
        case Format::fluent:
          writers.push_back(std::make_unique<writers::FluentWriter>(files.file(i), writers::FluentPosition::placed,
                                                                    fluent_digits, stream_count, spacing));
          break;
        case Format::openfoam: {
          auto writer = std::make_unique<writers::OpenFoamTableWriter>(files.file(i), *openfoam);
          table_writer = writer.get();
          writers.push_back(std::move(writer));
          break;
        }
        case Format::csv:
          writers.push_back(std::make_unique<writers::CsvWriter>(files.file(i), writers::CsvSettings{table_digits}));
          break;
        case Format::entry: files.file(i).write(entry_text); break;
      }
    }
    std::vector<pipeline::StreamWriter*> all;
    all.reserve(writers.size());
    for (const auto& writer : writers) all.push_back(writer.get());
    pipeline::write_streams(streams, streams.injectors(), all);
    if (table_writer != nullptr && !table_writer->tally().mismatch.empty()) {
      outputs::fail(Failure::refused, table->target.name, "not written as planned: " + table_writer->tally().mismatch);
    }
    files.complete();

    bool to_standard_output = false;
    for (const DesignOutput& output : outputs) {
      to_standard_output = to_standard_output || output.target.kind == OutputTarget::Kind::standard_output;
    }
    const platform::StandardStream told =
        to_standard_output ? platform::StandardStream::error : platform::StandardStream::output;
    if (!run.quiet) {
      for (const std::string& line : summary_lines(table_writer != nullptr ? &table_writer->tally() : nullptr, "")) {
        write_line(told, line);
      }
    }
    if (run.print_openfoam_entry) write_line(told, entry_text);
    write_warnings(warnings);
  } catch (const std::bad_alloc&) {
    outputs::fail(Failure::out_of_memory, "", "not enough memory");
  }
  if (!outputs::claim_end()) platform::wait_for_the_end();
  platform::exit_process(0);
}

void print_design_of(const std::string& parameter_file) {
  install_scripted_handlers();
  try {
    const ParameterFile file = read_parameter_file(parameter_file);
    const InjectionParameters& p = file.parameters;
    injectors::ParameterFileValues values;
    values.desired_points = p.desired_points;
    values.plane = std::string(p.plane.text, plane_code_length);
    values.plane_position = p.plane_position, values.disc_diameter = p.disc_diameter;
    values.centre_1 = p.centre_1, values.centre_2 = p.centre_2;
    values.u = p.u, values.v = p.v, values.w = p.w;
    values.diameter = p.diameter, values.temperature = p.temperature, values.mass_flow = p.mass_flow;
    values.output_name = shown_name(std::string(p.output_name, file_name_length));
    const injectors::DesignText design = injectors::design_text_of(values, file.shown_name);
    if (design.text.empty()) fail_with_messages(design.messages);
    const platform::IoResult put = platform::write_all(platform::standard_handle(platform::StandardStream::output),
                                                       design.text.data(), design.text.size());
    if (put.failed()) outputs::fail_with_error(Failure::write_error, "standard output", put.native_error);
  } catch (const std::bad_alloc&) {
    outputs::fail(Failure::out_of_memory, "", "not enough memory");
  }
  (void)outputs::claim_end();
  platform::exit_process(0);
}

}  // namespace generator
