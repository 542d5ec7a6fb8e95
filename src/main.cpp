// Entry point: installs the handlers, then answers --help and --version, or runs the
// injection-point generator once, then ends the run.
#include "generator/command_line.h"
#include "generator/driver.h"
#include "textio/run/run_end.h"
#include "textio/run/run_handlers.h"

int main(int argc, char** argv) {
  // First thing: a signal or a fault that comes before the handlers stand ends the run unreported.
  textio::install_run_handlers();
  const generator::CommandLineRequest request = generator::read_command_line(argc, argv);
  if (request != generator::CommandLineRequest::dialogue) return generator::answer_command_line_request(request);
  generator::run_injection_generator();
  textio::end_run();
}
