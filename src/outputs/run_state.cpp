// What a handler of a scripted run may touch: the temporaries, the stage and the end's claim.
#include "outputs/run_state.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"

namespace outputs {
namespace {

struct Temporary {
  std::atomic<bool> noted{false};
  char path[longest_temporary_path + 1] = {};
};

// Constant-initialised: ready before main runs, never allocated.
Temporary temporaries[most_temporaries];
std::atomic<std::uint32_t> current_stage{static_cast<std::uint32_t>(Stage::preparing)};
std::atomic<std::uintptr_t> ending_thread{0};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a handler may touch lock-free atomics only");

}  // namespace

void set_stage(Stage stage) { current_stage.store(static_cast<std::uint32_t>(stage)); }

Stage stage() { return static_cast<Stage>(current_stage.load()); }

int note_temporary(const std::string& path) {
  if (path.size() > longest_temporary_path) return -1;
  for (std::size_t slot = 0; slot < most_temporaries; ++slot) {
    Temporary& temporary = temporaries[slot];
    if (temporary.noted.load()) continue;
    // The path first, so that a handler that sees the slot noted finds it whole.
    std::memcpy(temporary.path, path.c_str(), path.size() + 1);
    temporary.noted.store(true);
    return static_cast<int>(slot);
  }
  return -1;
}

void forget_temporary(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < most_temporaries) temporaries[slot].noted.store(false);
}

void remove_temporaries() {
  for (Temporary& temporary : temporaries) {
    // Taken by one thread alone, so that two endings never remove a path twice.
    if (temporary.noted.exchange(false)) (void)platform::remove_file(temporary.path);
  }
}

bool claim_end() {
  std::uintptr_t unclaimed = 0;
  return ending_thread.compare_exchange_strong(unclaimed, platform::current_thread_token());
}

void write_line_signal_safe(std::initializer_list<std::string_view> pieces) {
  char line[8192];
  const std::string_view line_end = platform::native_line_end();
  const std::size_t room = sizeof line - line_end.size();
  std::size_t used = 0;
  for (std::string_view piece : pieces) {
    const std::size_t size = piece.size() < room - used ? piece.size() : room - used;
    std::memcpy(line + used, piece.data(), size);
    used += size;
  }
  std::memcpy(line + used, line_end.data(), line_end.size());
  used += line_end.size();
  (void)platform::write_all(platform::standard_handle(platform::StandardStream::error), line, used);
}

}  // namespace outputs
