// The folder a launched program is started in: the beginning of its command
// line up to and including the last folder separator found anywhere in it,
// arguments included. Empty when the line holds no separator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

// Tells whether a byte is the first byte of a double-byte character in the
// system's code page; its second byte is then never taken for a separator.
using LeadBytePredicate = bool (*)(unsigned char byte);

// A platform's folder separators ("\\:" on Windows, "/" on POSIX) and, for
// double-byte code pages, its lead bytes (null for single-byte ones).
struct FolderRules {
  std::string_view separators;
  LeadBytePredicate is_lead_byte = nullptr;
};

// The folder search over a line that arrives in pieces; a double-byte
// character split between two pieces is still one character.
class FolderScan {
 public:
  explicit FolderScan(FolderRules rules) : rules_(rules) {}
  void Append(std::string_view piece);
  // Bytes up to and including the last separator of everything appended.
  std::size_t FolderLength() const { return folder_length_; }

 private:
  FolderRules rules_;
  std::size_t scanned_ = 0;
  std::size_t folder_length_ = 0;
  bool trail_byte_next_ = false;
};

std::string_view LaunchFolder(std::string_view command_line, FolderRules rules);

// A launch step's command line, read in pieces so that a line of any length
// takes bounded memory. The folder is found over the whole line; then the
// system takes the folder and the program each as a C string, up to its first
// byte 0.
class LaunchLine {
 public:
  // max_length: the longest text the system could use as a folder or start
  // as a command line; longer ones are not held.
  LaunchLine(FolderRules rules, std::size_t max_length) : scan_(rules), max_length_(max_length) {}
  void Append(std::string_view piece);

  // The folder to enter (empty when the line has no separator); nothing when
  // it is longer than max_length, which no system enters.
  std::optional<std::string> Folder() const;
  // The command line to start; nothing when longer than max_length.
  std::optional<std::string> Program() const;

 private:
  FolderScan scan_;
  std::size_t max_length_;
  std::string held_;  // the line's start, up to its first byte 0, at most max_length_ bytes
  bool ends_at_nul_ = false;  // held_ is the line up to its first byte 0
  bool too_long_ = false;     // the text before the first byte 0 is longer than max_length_
};

// The folder rules of POSIX systems: "/" ends a folder.
inline constexpr FolderRules kPosixFolderRules{"/"};

}  // namespace tunzo
