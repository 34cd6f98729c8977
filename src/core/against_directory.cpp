// AgainstDirectory (core/paths.h), in a file of its own: only the checker
// and the POSIX start's forecast use it, and the Windows program, whose size
// is budgeted, links no object it does not call into.
#include "core/paths.h"

namespace tunzo {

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
