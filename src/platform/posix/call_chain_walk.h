// What the fault handler and the call-chain walk share on POSIX: a fault during the walk ends
// the walk rather than being reported.
#pragma once

namespace platform::detail {

// Loads what the walk needs (the unwinder is loaded on the first walk), so that no walk inside
// a handler loads anything. Not signal-safe.
void prepare_call_chain_walk();

// True while walk_call_chain is walking. Signal-safe.
bool walk_in_progress();

// Leaves the walk that faulted, which then reports the frames it had found. Signal-safe; only
// from the fault handler while walk_in_progress().
[[noreturn]] void abandon_walk();

}  // namespace platform::detail
