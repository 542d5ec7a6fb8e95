// The mass an OpenFOAM injection-model entry makes the solver inject: its massTotal over its duration.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace injplot {

// With parcelBasisType mass the look-up injection injects massTotal over duration, whatever
// the rows' mDot: the mass flow the solver injects is their quotient.
struct OpenFoamEntry {
  double mass_total = 0.0;  // kg
  double duration = 0.0;    // s
  double mass_flow() const { return mass_total / duration; }
};

// Reads the entry from `text` (the injectionModels dictionary injgen writes, or any text holding
// one model's entries, OpenFOAM's comments passed over): one massTotal, one duration above 0,
// and a parcelBasisType, when there is one, of mass. Nothing, with the reason in `error`, when it
// holds none of them, two of one, or a value that is not a number.
std::optional<OpenFoamEntry> parse_openfoam_entry(std::string_view text, std::string& error);

// The entry of the file named `name`; nothing, with the message (with the file's name) in
// `error`, for a file that cannot be read or does not hold one.
std::optional<OpenFoamEntry> read_openfoam_entry(const std::string& name, std::string& error);

}  // namespace injplot
