// Paths as a system writes them: whether one stands on its own or depends
// on a current directory, and a folder joined with a name.
#pragma once

#include <string>
#include <string_view>

#include "core/launch_folder.h"

namespace tunzo {

// How a system writes paths: "/" on POSIX systems; "\" or "/", drive
// letters and shares on Windows.
enum class PathStyle { kPosix, kWindows };

// What a path is read from.
enum class PathAnchor {
  kRelative,       // the current directory: "logs/t.txt", "t.txt"
  kDriveRelative,  // Windows: that drive's own current directory: "C:t.txt"
  kRooted,         // Windows: the current drive's root: "\logs\t.txt", "/logs"
  kAbsolute,       // nothing else: "/var/log" on POSIX; "C:\logs", "C:/logs",
                   // a share's "\\server\share" (also "//") on Windows
};

PathAnchor AnchorOf(std::string_view path, PathStyle style);

// Whether path names the same file from any current directory (kAbsolute).
// A drive-relative or rooted Windows path is not: it changes with the drive
// a run stands on.
inline bool IsAbsolutePath(std::string_view path, PathStyle style) {
  return AnchorOf(path, style) == PathAnchor::kAbsolute;
}

// name inside folder: a separator (the first of rules.separators) between
// them unless folder is empty or already ends in one ("/", "C:\"). The
// trail byte of a double-byte character that ends folder is no separator,
// however it looks (0x5C is "\").
std::string JoinedPath(std::string_view folder, std::string_view name, FolderRules rules);

// path as a program standing in directory (a full path) reaches it: an
// absolute one as it is; a relative one inside directory; on Windows a
// rooted one on directory's drive ("C:" and path) and a drive-relative one
// as it is, since only the system knows that drive's current directory.
// is_lead_byte: the double-byte code page's lead bytes, null for none.
std::string AgainstDirectory(std::string_view directory, std::string_view path, PathStyle style,
                             LeadBytePredicate is_lead_byte = nullptr);

}  // namespace tunzo
