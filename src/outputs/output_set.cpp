// The outputs of a scripted or design run, written together whole or not at all.
#include "outputs/output_set.h"

#include <algorithm>
#include <string>

#include "outputs/plain_failures.h"
#include "outputs/run_state.h"
#include "platform/platform.h"

namespace outputs {

OutputSet::OutputSet(std::span<const OutputTarget> targets) {
  set_stage(Stage::writing);
  for (const OutputTarget& target : targets) files_.push_back(std::make_unique<OutputFile>(target));
}

void OutputSet::complete() {
  // Every file complete and on the disk before any takes its final name.
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) (*file)->settle();
  platform::hold_events();
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
    if (const int code = (*file)->put_in_place(); code != 0) {
      platform::release_events();
      fail_with_error(Failure::write_error, (*file)->target().name, code);
    }
  }
  set_stage(Stage::complete);
  platform::release_events();
  // The renames themselves made durable: each folder's entries, once for a folder of several.
  std::vector<std::string> synced;
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
    const OutputTarget& target = (*file)->target();
    if (!target.regular()) continue;
    const std::string folder = target.path.substr(0, platform::directory_part_length(target.path));
    if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
    synced.push_back(folder);
    if (const int code = platform::sync_folder(folder); code != 0)
      fail_with_error(Failure::write_error, target.name, code);
  }
}

}  // namespace outputs
