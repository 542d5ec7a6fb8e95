// A run from the command line: the parameter file named whole, no prompt, no pause.
#include "generator/scripted_run.h"

#include <new>

#include "generator/disc_grid.h"
#include "generator/driver.h"
#include "generator/injection_files.h"
#include "generator/output_files.h"
#include "generator/point_table.h"
#include "generator/precision_faults.h"
#include "generator/run_notices.h"
#include "textio/channels/channel.h"
#include "textio/statements/connect_statement.h"
#include "textio/statements/console_lines.h"

namespace generator {
namespace {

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
  // Both live to the end of the process: the run end follows the return of this function.
  static InjectionParameters parameters;
  static PointTable table;

  textio::Channel& parameter_file = textio::channel(textio::ChannelNumber::parameter_file);
  textio::connect_channel(parameter_file, run.parameter_file.data(), run.parameter_file.size(), "old");
  read_parameters(parameter_file, parameters);

  const OutputFileNames names =
      run.output_name ? output_file_names_beside(*run.output_name) : output_file_names(parameters);
  if (!run.check_only) connect_output_files(names);
  table = allocate_point_table(parameters.desired_points);
  const DiscGrid grid = compute_disc_grid(parameters.desired_points, parameters.disc_diameter);
  const std::int64_t count = generate_disc_points(parameters, grid, table);
  const textio::PointRecordShape shape{run.fewest_sound_digits ? fewest_sound_digits_of(parameters, table.layout)
                                                               : run.significant_digits};
  if (!run.check_only) write_injection_files(parameters, table, count, shape);

  if (!run.quiet) textio::write_console_line(run_summary(names, count, grid, parameters.mass_flow));
  warn_about_the_files(parameters, table.layout, names, shape, WarningReader::command_line);
}

}  // namespace generator
