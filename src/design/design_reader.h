// Reading a design file: TOML, every key checked against the key table, --set overrides
// applied first; every mistake one message with its place.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design.h"

namespace design {

struct DesignReading {
  std::optional<Design> design;       // when nothing is wrong
  std::vector<std::string> messages;  // otherwise: each mistake, "nozzle.toml:12:1: what is wrong"
};

// Reads the design in `text`, which messages name `file_name` (as the user gave it), after
// applying the overrides (each "KEY=VALUE", in order; see apply_overrides). Prints nothing:
// a front end shows each message after "injgen: ".
DesignReading read_design(std::string_view text, std::string_view file_name,
                          std::span<const std::string> overrides = {});

}  // namespace design
