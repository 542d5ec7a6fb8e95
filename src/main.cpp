// Entry point: installs the handlers, runs the injection-point generator once, then ends the run.
#include "generator/driver.h"
#include "textio/run/run_end.h"
#include "textio/run/run_handlers.h"

int main() {
  textio::install_run_handlers();
  generator::run_injection_generator();
  textio::end_run();
}
