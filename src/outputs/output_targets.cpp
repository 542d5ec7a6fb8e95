// Where each output of a scripted run goes, decided and checked before anything is opened.
#include "outputs/output_targets.h"

#include <string_view>

namespace outputs {
namespace {

// The longest name of one folder entry that file systems take (255 bytes on ext4 and NTFS).
constexpr std::size_t longest_entry_name = 255;
constexpr std::string_view temporary_marker = ".injgen-tmp-";

TargetProblem problem_of(Failure failure, std::string subject, std::string reason) {
  return TargetProblem{true, failure, std::move(subject), std::move(reason)};
}

// The folder part of `path` as a person writes it: "runs/n5e5" for "runs/n5e5/inj.dat", "" for
// a name in the current folder, "/" for one in the root.
std::string folder_of(const std::string& path) {
  const std::size_t length = platform::directory_part_length(path);
  if (length == 0) return {};
  std::string folder = path.substr(0, length);
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string base_of(const std::string& path) { return path.substr(platform::directory_part_length(path)); }

// The folder a new file goes into must be there, be a folder and take new names.
TargetProblem check_folder(const OutputTarget& target) {
  const std::string folder = folder_of(target.path);
  const platform::FileStatus status = platform::file_status(folder.empty() ? "." : folder);
  const std::string shown = folder.empty() ? "the current folder" : "the folder " + folder;
  if (status.native_error != 0) {
    return problem_of(failure_of(platform::OpenFailure::other), target.name, reason_of(status.native_error));
  }
  if (status.kind == platform::FileKind::missing)
    return problem_of(Failure::not_found, target.name, shown + " does not exist");
  if (status.kind != platform::FileKind::directory)
    return problem_of(Failure::not_found, target.name, folder + " is not a folder");
  if (!status.writable) return problem_of(Failure::access_denied, target.name, shown + " may not be written");
  return {};
}

// What tells a file that does not exist yet from every other: its folder and its name there.
struct NewName {
  platform::FileIdentity folder;
  std::string base;
};

NewName new_name_of(const OutputTarget& target) {
  const std::string folder = folder_of(target.path);
  return {platform::file_status(folder.empty() ? "." : folder).identity, base_of(target.path)};
}

bool one_file(const OutputTarget& a, const OutputTarget& b) {
  using Kind = OutputTarget::Kind;
  if (a.kind == Kind::standard_output || a.kind == Kind::standard_error) return a.kind == b.kind;
  if (b.kind == Kind::standard_output || b.kind == Kind::standard_error) return false;
  if (a.identity.same_as(b.identity)) return true;
  if (a.kind != Kind::whole_file || b.kind != Kind::whole_file || a.exists || b.exists) return false;
  const NewName first = new_name_of(a), second = new_name_of(b);
  return first.folder.same_as(second.folder) && first.base == second.base;
}

}  // namespace

OutputTarget target_for_name(const std::string& role, const std::string& name, TargetProblem& problem) {
  problem = {};
  OutputTarget target;
  target.role = role;
  target.name = name;
  if (name == "-") return target_for_stream(role, platform::StandardStream::output, "standard output");
  if (name.empty()) {
    problem = problem_of(Failure::refused, "", "the " + role + "'s name is empty");
    return target;
  }
  const platform::FileStatus status = platform::file_status(name);
  if (status.native_error != 0) {
    problem = problem_of(failure_of(platform::OpenFailure::bad_name), name, reason_of(status.native_error));
    return target;
  }
  target.identity = status.identity;
  // Through the stream that already stands for the file: reopening it would write it from its
  // start, past the end a shell opened it at with >>, and cut away what it held.
  for (const auto stream : {platform::StandardStream::output, platform::StandardStream::error}) {
    if (status.identity.same_as(platform::handle_identity(platform::standard_handle(stream)))) {
      OutputTarget streamed = target_for_stream(role, stream, name);
      streamed.identity = status.identity;
      return streamed;
    }
  }
  switch (status.kind) {
    case platform::FileKind::directory:
      problem = problem_of(Failure::access_denied, name, "is a folder, not a file");
      return target;
    case platform::FileKind::fifo:
    case platform::FileKind::device:
    case platform::FileKind::other:
      target.kind = OutputTarget::Kind::in_place;
      target.path = name;
      return target;
    case platform::FileKind::regular:
    case platform::FileKind::missing: break;
  }
  target.kind = OutputTarget::Kind::whole_file;
  target.path = platform::resolve_links(name);
  target.exists = status.kind == platform::FileKind::regular;
  if (target.exists && !status.writable) {
    problem = problem_of(Failure::read_only, name, "the file is read-only");
    return target;
  }
  problem = check_folder(target);
  return target;
}

OutputTarget target_for_stream(const std::string& role, platform::StandardStream stream,
                               const std::string& shown_name) {
  OutputTarget target;
  target.role = role;
  target.name = shown_name;
  target.kind = stream == platform::StandardStream::error ? OutputTarget::Kind::standard_error
                                                          : OutputTarget::Kind::standard_output;
  return target;
}

OutputTarget target_for_device(const std::string& role, const std::string& device_path, const std::string& shown_name) {
  OutputTarget target;
  target.role = role;
  target.name = shown_name;
  target.kind = OutputTarget::Kind::in_place;
  target.path = device_path;
  target.identity = platform::file_status(device_path).identity;
  return target;
}

TargetProblem check_distinct(const std::vector<const OutputTarget*>& targets,
                             const platform::FileIdentity& parameter_file, const std::string& parameter_name,
                             const std::string& input_role) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const OutputTarget& target = *targets[i];
    if (target.identity.same_as(parameter_file)) {
      return problem_of(Failure::refused, target.name,
                        "the " + target.role + " would be the " + input_role + " " +
                            (parameter_name == "-" ? "(standard input)" : parameter_name));
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (one_file(*targets[j], target)) {
        return problem_of(Failure::refused, target.name,
                          "the " + targets[j]->role + " and the " + target.role + " would be one file");
      }
    }
  }
  return {};
}

std::string temporary_name(const std::string& final_path, int attempt) {
  std::string suffix(temporary_marker);
  suffix += std::to_string(platform::process_number());
  if (attempt > 0) suffix.append(1, '-').append(std::to_string(attempt));
  std::string base = base_of(final_path);
  // A name near the longest a folder takes keeps as much of itself as leaves room.
  if (1 + base.size() + suffix.size() > longest_entry_name) base.resize(longest_entry_name - 1 - suffix.size());
  std::string name = final_path.substr(0, platform::directory_part_length(final_path));
  name.append(1, '.').append(base).append(suffix);
  return name;
}

}  // namespace outputs
