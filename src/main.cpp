// Entry point: runs the injection-point generator once, then ends the run.
#include "generator/driver.h"
#include "textio/run_end.h"

int main() {
  generator::run_injection_generator();
  textio::end_run();
}
