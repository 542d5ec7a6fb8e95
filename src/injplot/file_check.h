// The verdict of --check on one file: sound, or the faults it has, each with its figure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/openfoam_entry.h"
#include "injplot/reading/units.h"

namespace injplot {

// What a file's mass flow is checked against: the design's total, and for an OpenFOAM table the
// entry that sets what the solver injects; within `tolerance`, a fraction of the design's.
struct MassCheck {
  std::optional<double> design;
  std::optional<OpenFoamEntry> entry;
  std::string entry_name;
  double tolerance = 0.0;
  Units units = Units::none;
};

// The faults of `file`, each a phrase with its figure: no points; repeated positions (but in an
// OpenFOAM table, whose writer repeats a row to give its stream more of the mass); values that
// are not finite; gaps along an axis of a grid that stand more than gap_tolerance from their
// median; a total mass flow off the design's, or for an OpenFOAM table with its entry the
// entry's massTotal / duration (what the solver injects) off it. Empty for a sound file.
std::vector<std::string> faults_of(const FileSummary& file, const MassCheck& mass = {});

// The lines --check prints between the summary and the verdict: the design's mass flow, and the
// one an OpenFOAM table's entry injects; empty when neither is given.
std::string mass_check_text(const FileSummary& file, const MassCheck& mass);

// "check inj.dat: sound", or "check inj.dat: not sound: <fault>; <fault>", with a line feed.
std::string verdict_line(const std::string& name, const std::vector<std::string>& faults);

}  // namespace injplot
