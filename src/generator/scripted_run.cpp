// A run from the command line: the parameter file named whole, each file written whole or not
// at all, every failure one plain line.
#include "generator/scripted_run.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "generator/companion_file_name.h"
#include "generator/disc_grid.h"
#include "generator/disc_streams.h"
#include "generator/injection_files.h"
#include "generator/output_files.h"
#include "generator/parameter_records.h"
#include "generator/plain_run.h"
#include "generator/precision_faults.h"
#include "generator/run_notices.h"
#include "generator/scripted_handlers.h"
#include "outputs/output_set.h"
#include "outputs/output_targets.h"
#include "outputs/plain_failures.h"
#include "outputs/run_state.h"
#include "platform/platform.h"
#include "textio/channels/connect.h"

namespace generator {
namespace {

using outputs::Failure;
using outputs::OutputTarget;

struct Outputs {
  OutputTarget injection;
  std::optional<OutputTarget> origin;
};

// The outputs' names: -o or the parameter file's; the origin file --origin's, or beside the
// injection file where that is a file on a disk (a stream, a device or a FIFO has none beside
// it).
Outputs decide_outputs(const ScriptedRun& run, const ParameterFile& file) {
  Outputs chosen;
  const std::string injection_name =
      run.output_name ? *run.output_name : shown_name(std::string(file.parameters.output_name, file_name_length));
  chosen.injection = target_of("injection file", injection_name, run.check_only);
  if (run.origin_name) {
    chosen.origin = target_of("origin file", *run.origin_name, run.check_only);
  } else if (chosen.injection.regular()) {
    const std::string origin_name = run.output_name ? origin_file_name_beside(*run.output_name)
                                                    : shown_name(output_file_names(file.parameters).origin);
    chosen.origin = target_of("origin file", origin_name, run.check_only);
  }
  std::vector<const OutputTarget*> targets{&chosen.injection};
  if (chosen.origin) targets.push_back(&*chosen.origin);
  check_distinct_targets(targets, file.identity, file.shown_name, run.check_only);
  return chosen;
}

bool writes_to_standard_output(const Outputs& chosen) {
  const auto streamed = [](const OutputTarget& target) { return target.kind == OutputTarget::Kind::standard_output; };
  return streamed(chosen.injection) || (chosen.origin && streamed(*chosen.origin));
}

void write_files(const ParameterFile& file, const Outputs& chosen, const SweepLayout& layout, std::int64_t count,
                 const DiscGrid& grid, int significant_digits) {
  std::vector<OutputTarget> targets{chosen.injection};
  if (chosen.origin) targets.push_back(*chosen.origin);
  outputs::OutputSet files(targets);
  std::vector<writers::FluentFile> fluent_files{{&files.file(0), writers::FluentPosition::placed}};
  if (chosen.origin) fluent_files.push_back({&files.file(1), writers::FluentPosition::about_origin});
  DiscStreams disc(file.parameters, layout);
  write_disc_records<pipeline::ByteSink>(disc, file.parameters, count, grid, fluent_files, significant_digits);
  // The origin file takes its final name first: the injection file, at its own, is the last.
  files.complete();
}

// The fewest digits whose files give no precision warning; the most a record holds when none
// does, or when there is no memory to find out.
int fewest_sound_digits_of(const InjectionParameters& parameters, const SweepLayout& layout) {
  try {
    return fewest_digits_without_fault(parameters, layout);
  } catch (const std::bad_alloc&) {
    return textio::most_significant_digits;
  }
}

}  // namespace

void run_scripted(const ScriptedRun& run) {
  install_scripted_handlers();
  try {
    const ParameterFile file = read_parameter_file(run.parameter_file);
    if (const std::string refusal = nonsense_value(file.parameters, file.places, file.shown_name, !run.output_name);
        !refusal.empty()) {
      outputs::fail(Failure::refused, "", refusal);
    }
    const Outputs chosen = decide_outputs(run, file);

    // The grid, and where its points lie: everything the files and the warnings need, without
    // the points themselves.
    const DiscGrid grid = compute_disc_grid(file.parameters.desired_points, file.parameters.disc_diameter);
    const SweepLayout layout = lay_out_disc(file.parameters, grid);
    const std::int64_t count = point_count(layout);
    if (count == 0) outputs::fail(Failure::refused, file.shown_name, "no grid position lies inside the disc");
    const OutputFileNames names{chosen.injection.name, chosen.origin ? chosen.origin->name : std::string()};
    const textio::PointRecordShape shape{run.fewest_sound_digits ? fewest_sound_digits_of(file.parameters, layout)
                                                                 : run.significant_digits};
    const std::vector<std::string> warnings =
        file_warnings(file.parameters, layout, names, shape, WarningReader::command_line);
    const std::string summary = run_summary(names, count, grid, file.parameters.mass_flow);

    if (run.check_only) end_check({"would write " + summary}, warnings, run.quiet);
    if (run.strict && !warnings.empty()) refuse_for_warnings(warnings);

    write_files(file, chosen, layout, count, grid, shape.significant_digits);
    if (!run.quiet) {
      write_line(writes_to_standard_output(chosen) ? platform::StandardStream::error : platform::StandardStream::output,
                 summary);
    }
    write_warnings(warnings);
  } catch (const std::bad_alloc&) {
    outputs::fail(Failure::out_of_memory, "", "not enough memory");
  }
  if (!outputs::claim_end()) platform::wait_for_the_end();
  platform::exit_process(0);
}

}  // namespace generator
