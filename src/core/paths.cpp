/*
 * Sorts paths by what they depend on, looking only at their first three characters and never at
 * the disk, and joins a folder with a name.
 */
#include "core/paths.h"

namespace tunzo {
namespace {

bool IsWindowsSlash(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

PathAnchor AnchorOf(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return !path.empty() && path.front() == '/' ? PathAnchor::kAbsolute : PathAnchor::kRelative;
  // The drive test needs the colon: "C:" alone or "C:t.txt" is drive-relative, and only a slash
  // right after the colon makes it absolute.
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return path.size() >= 3 && IsWindowsSlash(path[2]) ? PathAnchor::kAbsolute : PathAnchor::kDriveRelative;
  }
  if (path.empty() || !IsWindowsSlash(path[0])) return PathAnchor::kRelative;
  return path.size() >= 2 && IsWindowsSlash(path[1]) ? PathAnchor::kAbsolute : PathAnchor::kRooted;
}

std::string JoinedPath(std::string_view folder, std::string_view name, FolderRules rules) {
  std::string path(folder);
  // LaunchFolder returns the whole folder only when it ends in a separator: for "/var" it gives
  // "/", so one is added.
  if (!folder.empty() && !rules.separators.empty() && LaunchFolder(folder, rules).size() != folder.size()) {
    path += rules.separators.front();
  }
  return path.append(name);
}

}  // namespace tunzo
