// A design run from the command line: a design file's injectors through the writers of every
// format its [output] table names, each file whole or not at all, every mistake one plain line.
#pragma once

#include <string>
#include <vector>

namespace generator {

struct DesignRun {
  std::string design_file;             // used whole, whatever its length and characters
  std::vector<std::string> overrides;  // KEY=VALUE, applied in order over what the file says
  bool check_only = false;             // read, compute and check, but create nothing
  bool strict = false;                 // a warning refuses the run before it writes
  bool quiet = false;                  // no summary lines
  bool print_openfoam_entry = false;   // the OpenFOAM table's injection-model entry on standard output
};

// Reads the design (read-only, locking nobody out) with the overrides applied, lays out its
// injectors, decides and checks every output before anything is opened (their folders, that no
// two are one file, that none is the design), makes the OpenFOAM table's plan from a first pass
// over the streams, counts the positions the files' digits cannot tell apart, then writes every
// file from one pass over the same streams, each beside its final name, renamed over it once
// all are complete. Then the summary (a line per injector and one per file; on standard error
// when an output is standard output; none when quiet), the entry where asked for, the warnings,
// and status 0. With check_only nothing is created: the summary says what would be written,
// and a warning makes the status 1; with strict a warning refuses the run before anything is
// written. Every mistake in the design is one line on standard error with its place, and status
// 1; every other failure ends the run with its plain line and status (outputs/plain_failures.h),
// leaving every earlier file of an output's name as it was.
[[noreturn]] void run_design(const DesignRun& run);

// Prints the design that says what the parameter file `parameter_file` says ("-": standard
// input) on standard output, status 0; what a design cannot say is a line on standard error,
// status 1, as the parameter file's own failures are.
[[noreturn]] void print_design_of(const std::string& parameter_file);

}  // namespace generator
