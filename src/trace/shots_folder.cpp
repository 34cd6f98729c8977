#include "trace/shots_folder.h"

#include <utility>

#include "core/paths.h"

namespace tunzo {
namespace {

constexpr std::string_view kIndexName = "index.html";

// The parent of a full path: "/a/b" gives "/a", "/b" gives "/".
std::string ParentOf(const std::string& path, char separator) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == separator) --end;
  const std::size_t slash = path.rfind(separator, end - 1);
  if (slash == std::string::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

ShotsFolder::ShotsFolder(OutputFiles& files, std::string folder, FolderRules rules)
    : files_(files), folder_(std::move(folder)), rules_(rules) {}

std::string ShotsFolder::PathOf(std::string_view name) const { return JoinedPath(folder_, name, rules_); }

std::optional<std::string> ShotsFolder::Prepare() {
  switch (files_.KindOf(folder_)) {
    case PathKind::kFolder:
      break;
    case PathKind::kOther:
      return folder_ + " is not a folder";
    case PathKind::kMissing:
      // Only the last folder: a mistyped parent is not made a tree of
      // folders nobody meant.
      if (const std::optional<std::string> why = files_.MakeFolder(folder_)) {
        const std::string parent = ParentOf(folder_, rules_.separators.front());
        if (!parent.empty() && files_.KindOf(parent) == PathKind::kMissing) {
          return "cannot make the folder " + folder_ + ": the folder it would be in, " + parent +
                 ", does not exist";
        }
        return "cannot make the folder " + folder_ + ": " + *why;
      }
      break;
  }
  // A folder that cannot be written is known before the first step.
  const std::string probe = PathOf(".tunzo-probe");
  files_.Remove(probe);
  if (const std::optional<std::string> why = files_.WriteNewFile(probe, {})) {
    return "cannot write to " + folder_ + ": " + *why;
  }
  files_.Remove(probe);
  return std::nullopt;
}

void ShotsFolder::StartRun(const std::tm& start) {
  run_ = RunSummary{};
  run_.start = start;
  run_.stem = RunStem(start, [this](const std::string& stem) {
    return files_.KindOf(PathOf(RunPageName(stem))) != PathKind::kMissing;
  });
}

std::optional<std::string> ShotsFolder::WritePicture(const std::string& name, std::string_view png) {
  const std::string path = PathOf(name);
  if (const std::optional<std::string> why = files_.WriteNewFile(path, png)) {
    return "cannot write the picture " + path + ": " + *why;
  }
  return std::nullopt;
}

std::optional<std::string> ShotsFolder::Replace(std::string_view name, std::string_view bytes) {
  std::string temporary = ".";
  temporary += name;
  temporary += ".new";
  const std::string from = PathOf(temporary);
  // Whatever holds the name (one left by a run that was killed, or planted)
  // goes first: the new file is created exclusively.
  files_.Remove(from);
  if (std::optional<std::string> why = files_.WriteNewFile(from, bytes)) return why;
  if (std::optional<std::string> why = files_.Rename(from, PathOf(name))) {
    files_.Remove(from);
    return why;
  }
  return std::nullopt;
}

void ShotsFolder::EndRun(int exit_code, const std::string& error, std::optional<int> error_line) {
  run_.exit_code = exit_code;
  run_.error = error;
  run_.error_line = error_line;
  // A page or index that cannot be written is passed over: the pictures are
  // there, and the run's outcome is its exit code.
  Replace(RunPageName(run_.stem), RunPageHtml(run_));
  const std::optional<std::string> old_index = files_.ReadFile(PathOf(kIndexName), kIndexReadBytes);
  Replace(kIndexName, IndexHtml(IndexRow(run_), old_index.value_or(std::string())));
}

}  // namespace tunzo
