// A run from the command line: the parameter file named whole, no prompt, no pause.
#include "generator/scripted_run.h"

#include "generator/disc_grid.h"
#include "generator/driver.h"
#include "generator/injection_files.h"
#include "generator/output_files.h"
#include "generator/point_table.h"
#include "generator/run_notices.h"
#include "textio/channels/channel.h"
#include "textio/statements/connect_statement.h"
#include "textio/statements/console_lines.h"

namespace generator {

void run_scripted(const ScriptedRun& run) {
  // Both live to the end of the process: the run end follows the return of this function.
  static InjectionParameters parameters;
  static PointTable table;
  const textio::PointRecordShape shape{run.significant_digits};

  textio::Channel& parameter_file = textio::channel(textio::ChannelNumber::parameter_file);
  textio::connect_channel(parameter_file, run.parameter_file.data(), run.parameter_file.size(), "old");
  read_parameters(parameter_file, parameters);

  const OutputFileNames names =
      run.output_name ? output_file_names_beside(*run.output_name) : output_file_names(parameters);
  if (!run.check_only) connect_output_files(names);
  table = allocate_point_table(parameters.desired_points);
  const DiscGrid grid = compute_disc_grid(parameters.desired_points, parameters.disc_diameter);
  const std::int64_t count = generate_disc_points(parameters, grid, table);
  if (!run.check_only) write_injection_files(parameters, table, count, shape);

  if (!run.quiet) textio::write_console_line(run_summary(names, count, grid, parameters.mass_flow));
  warn_about_the_files(parameters, table.layout, names, shape, WarningReader::command_line);
}

}  // namespace generator
