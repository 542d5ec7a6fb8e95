// The verdict of --check on one file: sound, or the faults it has, each with its figure.
#include "injplot/file_check.h"

#include "injplot/measures/number_text.h"

namespace injplot {

std::vector<std::string> faults_of(const FileSummary& file) {
  std::vector<std::string> faults;
  if (file.points == 0) faults.push_back("no points");
  if (file.repeated > 0) {
    faults.push_back(count_text(file.repeated) + (file.repeated == 1 ? " point repeats" : " points repeat") +
                     " an earlier position");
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
  return faults;
}

std::string verdict_line(const std::string& name, const std::vector<std::string>& faults) {
  if (faults.empty()) return "check " + name + ": sound\n";
  std::string line = "check " + name + ": not sound: " + faults[0];
  for (std::size_t i = 1; i < faults.size(); ++i) line += "; " + faults[i];
  return line + "\n";
}

}  // namespace injplot
