// What a handler of a scripted run may touch, and nothing else: the temporaries that every
// ending removes, how far the run has got, and who ends it. Fixed arrays and lock-free atomics.
//
// A scripted run's handlers (a console event, a termination request, a processor fault) may
// come on any thread and at any moment; they remove the temporaries, write one plain line and
// end the process. They allocate nothing and take no lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace outputs {

// How far a scripted run has got, for what its handlers say.
enum class Stage : std::uint32_t {
  preparing,  // reading and checking; no output is open yet
  writing,    // the outputs are being written: no final name holds any of it
  complete,   // every output is at its final name
};

// Signal-safe.
void set_stage(Stage stage);
Stage stage();

// The temporaries a run holds, at most this many at once, each a path of at most
// longest_temporary_path bytes.
inline constexpr std::size_t most_temporaries = 4;
inline constexpr std::size_t longest_temporary_path = 4095;

// Notes the temporary at `path`, created a moment before, so that every ending removes it.
// Returns its slot; -1, with nothing noted, when the table is full or the path too long (the
// caller then does without the temporary). Not signal-safe.
int note_temporary(const std::string& path);

// The temporary of `slot` is one no longer: renamed to its final name, or removed. Signal-safe.
void forget_temporary(int slot);

// Removes every temporary still noted. Signal-safe, and safe on any thread.
void remove_temporaries();

// Claims the end of the run for the calling thread: true for the first to claim it, false when
// another has (and once for the same thread again). Signal-safe.
bool claim_end();

// Writes the pieces, one after the other, and the platform's line end, as one line on standard
// error, composed in a fixed buffer (cut to fit). Signal-safe.
void write_line_signal_safe(std::initializer_list<std::string_view> pieces);

}  // namespace outputs
