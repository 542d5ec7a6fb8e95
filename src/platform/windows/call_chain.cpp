// The call chain on Win32: CaptureStackBackTrace for the frames, the modules' own headers for
// the module that holds each one.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/call_chain_frames.h"
#include "platform/platform.h"
#include "platform/windows/call_chain_walk.h"

namespace platform {
namespace {

// Room for the handler's own frames and the exception dispatcher's, which come before the
// faulting one. The walk takes at most 62 frames on the oldest systems.
constexpr DWORD deepest_walk = 62;

// A module noted before any handler can run: its address range and its file name without
// directory. Read by handlers, written only by prepare_call_chain_walk.
struct KnownModule {
  std::uintptr_t base = 0;
  std::uintptr_t end = 0;
  char name[MAX_PATH] = {};
};
constexpr std::size_t known_capacity = 16;
KnownModule known[known_capacity];
std::size_t known_count = 0;

// The name of a module that was not noted in advance; valid until the next lookup. Only the
// fault handler's report names modules, and only one fault is ever reported.
char looked_up_name[MAX_PATH];
std::atomic_flag looked_up_taken = ATOMIC_FLAG_INIT;

const char* base_name(const char* path) {
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
  }
  return name;
}

HMODULE module_holding(std::uintptr_t address) {
  HMODULE module = nullptr;
  DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!::GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(address), &module)) return nullptr;
  return module;
}

// The size of the loaded image, from its own headers.
std::uintptr_t image_size(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (headers->Signature != IMAGE_NT_SIGNATURE) return 0;
  return headers->OptionalHeader.SizeOfImage;
}

void note_module_of(std::uintptr_t address) {
  for (std::size_t i = 0; i < known_count; ++i) {
    if (address >= known[i].base && address < known[i].end) return;
  }
  if (known_count == known_capacity) return;
  HMODULE module = module_holding(address);
  if (module == nullptr) return;
  std::uintptr_t size = image_size(module);
  char path[MAX_PATH];
  DWORD length = ::GetModuleFileNameA(module, path, sizeof path);
  if (size == 0 || length == 0 || length >= sizeof path) return;
  KnownModule& entry = known[known_count++];
  entry.base = reinterpret_cast<std::uintptr_t>(module);
  entry.end = entry.base + size;
  std::strcpy(entry.name, base_name(path));
}

}  // namespace

namespace detail {

void prepare_call_chain_walk() {
  void* frames[deepest_walk];
  WORD found = ::RtlCaptureStackBackTrace(0, deepest_walk, frames, nullptr);
  for (WORD i = 0; i < found; ++i) note_module_of(reinterpret_cast<std::uintptr_t>(frames[i]));
}

}  // namespace detail

void walk_call_chain(CallChain& chain, std::uintptr_t from_instruction) {
  chain = CallChain{};
  // The system's walk stops by itself at a frame it cannot read; it never faults.
  void* frames[deepest_walk];
  const std::size_t found = ::RtlCaptureStackBackTrace(0, deepest_walk, frames, nullptr);

  detail::take_walked_frames(frames, found, from_instruction, chain);
}

CodeModule locate_code(std::uintptr_t address) {
  for (std::size_t i = 0; i < known_count; ++i) {
    if (address >= known[i].base && address < known[i].end) return CodeModule{known[i].name, address - known[i].base};
  }
  // A module that no chain showed in advance: ask the loader. Its lock could be held by a
  // thread that the fault stopped, so this is the last resort, not the rule.
  HMODULE module = address == 0 ? nullptr : module_holding(address);
  if (module == nullptr || looked_up_taken.test_and_set()) return CodeModule{nullptr, address};
  CodeModule result{nullptr, address};
  DWORD length = ::GetModuleFileNameA(module, looked_up_name, sizeof looked_up_name);
  if (length > 0 && length < sizeof looked_up_name) {
    result = CodeModule{base_name(looked_up_name), address - reinterpret_cast<std::uintptr_t>(module)};
  }
  looked_up_taken.clear();
  return result;
}

}  // namespace platform
