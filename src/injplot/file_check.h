// The verdict of --check on one file: sound, or the faults it has, each with its figure.
#pragma once

#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"

namespace injplot {

// The faults of `file`, each a phrase with its figure: no points; repeated positions; values
// that are not finite; gaps along an axis of a grid that stand more than gap_tolerance from
// their median. Empty for a sound file.
std::vector<std::string> faults_of(const FileSummary& file);

// "check inj.dat: sound", or "check inj.dat: not sound: <fault>; <fault>", with a line feed.
std::string verdict_line(const std::string& name, const std::vector<std::string>& faults);

}  // namespace injplot
