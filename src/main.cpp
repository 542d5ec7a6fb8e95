// Entry point: installs the handlers, then answers --help, --version and a wrong command line,
// or runs the dialogue, a scripted run or a design run once, then ends the run.
#include "command_line/command_line.h"
#include "generator/design_run.h"
#include "generator/driver.h"
#include "generator/scripted_run.h"
#include "platform/platform.h"
#include "textio/run/run_end.h"
#include "textio/run/run_handlers.h"

int main(int argc, char** argv) {
  // Before anything opens a file, which would otherwise take the number of a closed stream.
  platform::open_missing_standard_streams();
  // Then at once: a signal or a fault that comes before the handlers stand ends the run unreported.
  textio::install_run_handlers();
  const command_line::CommandLine asked = command_line::read_command_line(argc, argv);
  switch (asked.request) {
    case command_line::CommandLineRequest::dialogue: generator::run_injection_generator(); textio::end_run();
    case command_line::CommandLineRequest::scripted_run: generator::run_scripted(asked.run);
    case command_line::CommandLineRequest::design_run: generator::run_design(asked.design);
    case command_line::CommandLineRequest::design_of: generator::print_design_of(asked.design_of);
    case command_line::CommandLineRequest::help:
    case command_line::CommandLineRequest::version:
    case command_line::CommandLineRequest::wrong: break;
  }
  return command_line::answer_command_line(asked);
}
