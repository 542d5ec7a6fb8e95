// The whole run: the console dialogue, the parameter file, the grid and the two files.
#include "generator/driver.h"

#include <array>
#include <string_view>

#include "generator/console_dialogue.h"
#include "generator/disc_grid.h"
#include "generator/injection_files.h"
#include "generator/output_files.h"
#include "generator/point_table.h"
#include "generator/run_notices.h"
#include "textio/channels/channel.h"
#include "textio/run/console_events.h"
#include "textio/statements/closing_pause.h"
#include "textio/statements/connect_statement.h"
#include "textio/statements/read_statements.h"
#include "textio/statements/write_statements.h"

namespace generator {
namespace {

constexpr std::size_t parameter_file_name_length = 10;

constexpr std::array<std::string_view, 4> banner{
    "This program will create a file containing injection points",
    "for Fluent.  The user specifies the number of points desired",
    "as well as the desired plane (x-y, x-z, or y-z).  The program",
    "will write the output file to the user-specified name.",
};

void say(std::string_view text) { textio::write_record(textio::console_output(), free_form_text_record(text)); }

void show(const std::string& record) { textio::write_record(textio::console_output(), record); }

}  // namespace

void read_parameters(textio::Channel& parameter_file, InjectionParameters& parameters) {
  textio::read_integer(parameter_file, parameters.desired_points);
  textio::read_text(parameter_file, parameters.plane.text, plane_code_length);
  for (float* real : {&parameters.plane_position, &parameters.disc_diameter, &parameters.centre_1, &parameters.centre_2,
                      &parameters.u, &parameters.v, &parameters.w, &parameters.diameter, &parameters.temperature,
                      &parameters.mass_flow}) {
    textio::read_real(parameter_file, *real);
  }
  textio::read_text(parameter_file, parameters.output_name, file_name_length);
}

void run_injection_generator() {
  // Both live to the end of the process: the run end follows the return of this function.
  static InjectionParameters parameters;
  static PointTable table;

  // The banner, the prompt and the name of the parameter file.
  for (std::string_view line : banner) say(line);
  say("");
  say("What is the input file name?");
  char parameter_file_name[parameter_file_name_length] = {};
  textio::read_text(textio::console_input(), parameter_file_name, parameter_file_name_length);

  // The parameter file, which must exist.
  textio::Channel& parameter_file = textio::channel(textio::ChannelNumber::parameter_file);
  textio::connect_channel(parameter_file, parameter_file_name, parameter_file_name_length, "old");
  read_parameters(parameter_file, parameters);

  // Both output files, created when missing.
  const OutputFileNames names = output_file_names(parameters);
  connect_output_files(names);

  // The table, the grid and the accepted points.
  table = allocate_point_table(parameters.desired_points);
  const DiscGrid grid = compute_disc_grid(parameters.desired_points, parameters.disc_diameter);
  show(row_report(grid.row_count));
  show(spacing_line(grid.spacing));
  const std::int64_t count = generate_disc_points(parameters, grid, table);
  show(count_report(count));

  // The files, what they hold, the farewell and the pause.
  write_injection_files(parameters, table, count, grid, textio::five_digit_records);
  warn_about_the_files(parameters, table.layout, names, textio::five_digit_records, WarningReader::dialogue);
  say("Thank you!");
  textio::mark_closing_pause_reached();
  textio::ClosingPause().run();
}

}  // namespace generator
