// Where each output of a scripted run goes, decided and checked before anything is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outputs/plain_failures.h"
#include "platform/platform.h"

namespace outputs {

struct OutputTarget {
  enum class Kind {
    standard_output,  // "-", or the file standard output is: written through it
    standard_error,   // the file standard error is: written through it
    in_place,         // an existing device or FIFO, opened and written in place
    whole_file,       // a regular file, or a new name: written beside it and renamed over it
  };
  Kind kind = Kind::whole_file;
  std::string role;                 // "injection file", "origin file"
  std::string name;                 // as the messages show it: the name given, or "standard output"
  std::string path;                 // in_place and whole_file: what is opened; whole_file: its links followed
  platform::FileIdentity identity;  // of the file, when it exists
  bool exists = false;              // whole_file: there is an earlier file to replace

  bool regular() const { return kind == Kind::whole_file; }
};

// A failure found while deciding, as fail() takes it; none when the target is sound.
struct TargetProblem {
  bool found = false;
  Failure failure = Failure::refused;
  std::string subject;
  std::string reason;
};

// The target of an output named `name` (a file name, "-" for standard output): decided by what
// the name is now, following links. A problem when its folder does not exist or is no folder,
// when the name is a folder, or an existing file may not be written. Not signal-safe.
OutputTarget target_for_name(const std::string& role, const std::string& name, TargetProblem& problem);

// A standard stream, or a device by its path, shown as `shown_name`: what the names of the
// system's devices (CON, NUL ...) stand for where the platform has them.
OutputTarget target_for_stream(const std::string& role, platform::StandardStream stream, const std::string& shown_name);
OutputTarget target_for_device(const std::string& role, const std::string& device_path, const std::string& shown_name);

// A problem when two of `targets` are one file, or one is the input file (`parameter_file`,
// shown as `parameter_name`, named as `input_role`): as the same file, through links too, or as
// one new name.
TargetProblem check_distinct(const std::vector<const OutputTarget*>& targets,
                             const platform::FileIdentity& parameter_file, const std::string& parameter_name,
                             const std::string& input_role = "parameter file");

// The name of the temporary beside `final_path` for attempt `attempt` (0, 1, ...): in the same
// folder, ".NAME.injgen-tmp-PID" (and "-ATTEMPT" after the first), so that a leftover is
// recognisable and no other running process makes the same name.
std::string temporary_name(const std::string& final_path, int attempt);

}  // namespace outputs
