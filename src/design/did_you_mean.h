// The known word nearest to a mistyped one, for "(did you mean 'diameter'?)".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace design::detail {

// Edits that turn one word into the other: a letter put in, left out, changed, or two
// neighbours swapped.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate fewest edits from `word`, if it is close enough to be what was meant: at most
// a third of the word's letters (at least one) changed. On a tie, the first candidate.
std::optional<std::string> nearest_word(std::string_view word, std::span<const std::string_view> candidates);

// " (did you mean 'diameter'?)", or nothing when no candidate is close.
std::string suggestion(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace design::detail
