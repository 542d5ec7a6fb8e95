// The verdict of --check on one file: sound, or the faults it has, each with its figure.
#include "injplot/file_check.h"

#include <cmath>

#include "injplot/measures/number_text.h"

namespace injplot {
namespace {

bool entry_applies(const FileSummary& file, const MassCheck& mass) { return mass.entry && is_openfoam(file.format); }

// "0.00599 kg/s stands 0.17 % from the design's 0.006 kg/s (tolerance 0.01 %)", or nothing
// within the tolerance.
std::optional<std::string> off_by(double value, double reference, const MassCheck& mass) {
  const double off = std::fabs(value - reference) / reference;
  if (off <= mass.tolerance) return std::nullopt;
  const std::string unit = unit_of("mass-flow", mass.units);
  return with_unit(significant_text(value), unit) + " stands " + percent_text(100.0 * off) + " % from the design's " +
         with_unit(significant_text(reference), unit) + " (tolerance " + significant_text(100.0 * mass.tolerance) +
         " %)";
}

void mass_faults(const FileSummary& file, const MassCheck& mass, std::vector<std::string>& faults) {
  if (!mass.design) return;
  // What OpenFOAM injects is the entry's: the rows' mDot need not add up to it (a light stream
  // that gets no row of its own keeps its mDot), so a table with its entry is judged by that.
  if (entry_applies(file, mass)) {
    if (const auto off = off_by(mass.entry->mass_flow(), *mass.design, mass)) {
      faults.push_back("the entry injects (massTotal / duration) " + *off);
    }
    return;
  }
  if (!file.mass_flow_field) {
    faults.push_back("no mass flow to compare with the design's: no field names it");
    return;
  }
  if (const auto off = off_by(file.total_mass_flow, *mass.design, mass)) {
    faults.push_back("total mass flow " + *off +
                     (is_openfoam(file.format) ? " (OpenFOAM injects the entry's massTotal / duration: give the entry "
                                                 "with --openfoam-entry)"
                                               : ""));
  }
}

}  // namespace

std::string mass_check_text(const FileSummary& file, const MassCheck& mass) {
  const std::string unit = unit_of("mass-flow", mass.units);
  std::string text;
  if (mass.design)
    text += "  design mass flow    " + with_unit(significant_text(*mass.design), unit) + " (--mass-flow)\n";
  if (entry_applies(file, mass)) {
    text += "  entry's mass flow   " + with_unit(significant_text(mass.entry->mass_flow()), unit) + " (massTotal " +
            significant_text(mass.entry->mass_total) + " / duration " + significant_text(mass.entry->duration) +
            " of " + mass.entry_name + ")\n";
  }
  return text;
}

std::vector<std::string> faults_of(const FileSummary& file, const MassCheck& mass) {
  std::vector<std::string> faults;
  if (file.points == 0) faults.push_back("no points");
  // A design's size classes stand at one position with diameters of their own: no fault.
  if (file.repeated_records > 0 && !is_openfoam(file.format)) {
    faults.push_back(count_text(file.repeated_records) +
                     (file.repeated_records == 1 ? " point repeats" : " points repeat") + " an earlier position");
  }
  const std::size_t non_finite = file.non_finite_values();
  if (non_finite > 0) {
    std::string fields;
    for (const FieldSummary& field : file.coordinates) {
      if (field.non_finite > 0) fields += (fields.empty() ? "" : ", ") + field.name;
    }
    for (const FieldSummary& field : file.particle_fields) {
      if (field.non_finite > 0) fields += (fields.empty() ? "" : ", ") + field.name;
    }
    faults.push_back(count_text(non_finite) + (non_finite == 1 ? " value" : " values") + " not finite (" + fields +
                     ")");
  }
  for (const AxisGaps& gaps : file.gaps) {
    if (!gaps.grid || gaps.even()) continue;
    faults.push_back(std::string("uneven gaps along ") + axis_name(gaps.axis) + ": " + significant_text(gaps.smallest) +
                     " to " + significant_text(gaps.largest) + " about a median of " + significant_text(gaps.median) +
                     " (" + percent_text(100.0 * gaps.deviation()) + " % off)");
  }
  mass_faults(file, mass, faults);
  return faults;
}

std::string verdict_line(const std::string& name, const std::vector<std::string>& faults) {
  if (faults.empty()) return "check " + name + ": sound\n";
  std::string line = "check " + name + ": not sound: " + faults[0];
  for (std::size_t i = 1; i < faults.size(); ++i) line += "; " + faults[i];
  return line + "\n";
}

}  // namespace injplot
