// Reading one [[injector]] table of a design: its shape and plane, points, mass flow,
// velocity, sizes and what the OpenFOAM formats need.
#pragma once

#include <cstddef>
#include <string>

#include <toml++/toml.h>

#include "design/design.h"
#include "design/design_messages.h"
#include "design/key_reading.h"

namespace design::detail {

// The name of the injector at `index` (from 1) that has none: "injector1".
std::string default_injector_name(std::size_t index);

// The injector of `table`, the `index`th of the design (from 1). What is wrong with it goes to
// the messages; the injector returned then holds what could be read, its name at least.
// `selectors` holds those of [output].
Injector read_injector(const toml::table& table, std::size_t index, const Selectors& globals, DesignMessages& messages);

}  // namespace design::detail
