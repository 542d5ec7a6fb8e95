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

struct ParameterFile {
  std::string shown_name;  // as the messages show it
  InjectionParameters parameters;
  RecordPlaces places;
  platform::FileIdentity identity;
};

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
  file.identity = platform::handle_identity(handle);
  file.parameters = read_parameter_records(handle, file.shown_name, file.places);
  if (!standard_input) (void)platform::close_handle(handle);
  return file;
}

// A problem of the outputs' side; for --check, which reports what it finds, a finding (1).
[[noreturn]] void fail_with(const outputs::TargetProblem& problem, bool checking) {
  outputs::fail(checking ? Failure::refused : problem.failure, problem.subject, problem.reason);
}

// The target of an output named `name`: where the system's device names name devices (Windows),
// those of the dialogue's table as the dialogue connects them; every other name as a file.
OutputTarget target_of(const std::string& role, const std::string& name, bool checking) {
  if (platform::device_names_are_the_systems() && name != "-") {
    const textio::detail::ReservedName reserved = textio::detail::reserved_device_name(name);
    switch (reserved.kind) {
      case textio::detail::DeviceKind::standard_output:
        return outputs::target_for_stream(role, platform::StandardStream::output, name);
      case textio::detail::DeviceKind::standard_error:
        return outputs::target_for_stream(role, platform::StandardStream::error, name);
      case textio::detail::DeviceKind::standard_input:
        fail_with({true, Failure::refused, name, "is standard input, which cannot take the " + role}, checking);
      case textio::detail::DeviceKind::device: {
        const std::string device = platform::device_path(reserved.name);
        if (device.empty()) fail_with({true, Failure::no_such_device, name, "no such device"}, checking);
        return outputs::target_for_device(role, device, name);
      }
      case textio::detail::DeviceKind::none: break;
    }
  }
  outputs::TargetProblem problem;
  OutputTarget target = outputs::target_for_name(role, name, problem);
  if (problem.found) fail_with(problem, checking);
  return target;
}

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
  if (const outputs::TargetProblem problem = outputs::check_distinct(targets, file.identity, file.shown_name);
      problem.found) {
    fail_with(problem, run.check_only);
  }
  return chosen;
}

bool writes_to_standard_output(const Outputs& chosen) {
  const auto streamed = [](const OutputTarget& target) { return target.kind == OutputTarget::Kind::standard_output; };
  return streamed(chosen.injection) || (chosen.origin && streamed(*chosen.origin));
}

void write_line(platform::StandardStream stream, const std::string& text) {
  const std::string line = text + std::string(platform::native_line_end());
  const platform::IoResult put = platform::write_all(platform::standard_handle(stream), line.data(), line.size());
  if (put.failed()) {
    outputs::fail_with_error(Failure::write_error,
                             stream == platform::StandardStream::output ? "standard output" : "standard error",
                             put.native_error);
  }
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

    if (run.check_only) {
      if (!run.quiet) write_line(platform::StandardStream::output, "would write " + summary);
      write_warnings(warnings);
      (void)outputs::claim_end();
      platform::exit_process(warnings.empty() ? 0 : outputs::status_of(Failure::refused));
    }
    if (run.strict && !warnings.empty()) {
      write_warnings(warnings);
      outputs::fail(Failure::refused, "",
                    "--strict: " + std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings") +
                        " given, so nothing was written");
    }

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
