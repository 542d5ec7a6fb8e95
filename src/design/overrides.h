// --set KEY=VALUE: a key of a design given on the command line, over what the file says.
#pragma once

#include <span>
#include <string>

#include <toml++/toml.h>

#include "design/design_messages.h"

namespace design::detail {

// Applies each override, in order, to the document before it is checked. KEY is a key of
// [output] or [openfoam] (output.fluent, openfoam.duration) or of an injector named by its
// name (injector.core.points, injector.core.velocity.speed, injector.core.sizes.mean); an
// injector without a name is injector1, injector2, ... by its place. VALUE is read as TOML
// (100000, 1e5, [0, 0, 1], "10 mm", { speed = 20 }); what does not read as TOML, and the
// value of a key that takes a string or a word (output.fluent=runs/n1e5.inj,
// injector.core.shape=annulus), is that text itself; an empty VALUE takes the key away
// (injector.core.diameter=). Setting points takes spacing away, and the other way round. A value that the override
// gives is checked with the rest, and its messages name the override; a key that the design cannot hold, or an injector
// that it does not have, is a message of its own.
void apply_overrides(toml::table& document, std::span<const std::string> overrides, DesignMessages& messages);

}  // namespace design::detail
