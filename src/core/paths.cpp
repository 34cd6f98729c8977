#include "core/paths.h"

namespace tunzo {
namespace {

bool IsWindowsSlash(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

PathAnchor AnchorOf(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return !path.empty() && path.front() == '/' ? PathAnchor::kAbsolute : PathAnchor::kRelative;
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return path.size() >= 3 && IsWindowsSlash(path[2]) ? PathAnchor::kAbsolute : PathAnchor::kDriveRelative;
  }
  if (path.empty() || !IsWindowsSlash(path[0])) return PathAnchor::kRelative;
  return path.size() >= 2 && IsWindowsSlash(path[1]) ? PathAnchor::kAbsolute : PathAnchor::kRooted;
}

std::string JoinedPath(std::string_view folder, std::string_view name, FolderRules rules) {
  std::string path(folder);
  if (!folder.empty() && !rules.separators.empty() && LaunchFolder(folder, rules).size() != folder.size()) {
    path += rules.separators.front();
  }
  return path.append(name);
}

std::string AgainstDirectory(std::string_view directory, std::string_view path, PathStyle style,
                             LeadBytePredicate is_lead_byte) {
  switch (AnchorOf(path, style)) {
    case PathAnchor::kAbsolute:
    case PathAnchor::kDriveRelative:
      return std::string(path);
    case PathAnchor::kRooted:
      if (AnchorOf(directory, style) == PathAnchor::kAbsolute && directory[1] == ':') {
        return std::string(directory.substr(0, 2)).append(path);
      }
      return std::string(path);
    case PathAnchor::kRelative:
      break;
  }
  const FolderRules rules{style == PathStyle::kPosix ? "/" : "\\/", is_lead_byte};
  return JoinedPath(directory, path, rules);
}

}  // namespace tunzo
