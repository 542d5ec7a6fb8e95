// The outputs of a scripted or design run, written together whole or not at all.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "outputs/output_file.h"
#include "outputs/output_targets.h"

namespace outputs {

// Opens each target in the order given, once the run has decided and checked them all: from
// then on the run is writing. A refusal ends the run with its plain failure (fail()), removing
// what was opened before it. Not signal-safe.
class OutputSet {
 public:
  explicit OutputSet(std::span<const OutputTarget> targets);

  std::size_t size() const { return files_.size(); }
  OutputFile& file(std::size_t index) { return *files_[index]; }

  // Once every byte is made: every file handed to the disk and closed, then each whole file
  // renamed over its final name, the last target first and the first last, so that whoever sees
  // the first, the run's main output, sees the others complete; no console event or termination
  // request comes between the renames. The run is then complete, and the renames are made
  // durable, each folder once. A refusal on the way ends the run (write_error) naming its output:
  // before the first rename every earlier file of the outputs' names stays as it was.
  void complete();

 private:
  std::vector<std::unique_ptr<OutputFile>> files_;
};

}  // namespace outputs
