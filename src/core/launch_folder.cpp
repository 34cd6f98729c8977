/*
 * Finds the last separator of a command line in one pass and holds a bounded start of that line.
 * LaunchLine feeds each piece to its FolderScan first and then to its own buffer; Folder combines
 * the two results.
 */
#include "core/launch_folder.h"

#include <algorithm>

namespace tunzo {

void FolderScan::Append(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size(); ++i, ++scanned_) {
    const char c = piece[i];
    if (trail_byte_next_) {
      trail_byte_next_ = false;  // it may look like a separator but is not one
    } else if (rules_.separators.find(c) != std::string_view::npos) {
      folder_length_ = scanned_ + 1;
    } else if (rules_.is_lead_byte != nullptr && rules_.is_lead_byte(static_cast<unsigned char>(c))) {
      trail_byte_next_ = true;
    }
  }
}

std::string_view LaunchFolder(std::string_view command_line, FolderRules rules) {
  FolderScan scan(rules);
  scan.Append(command_line);
  return command_line.substr(0, scan.FolderLength());
}

void LaunchLine::Append(std::string_view piece) {
  scan_.Append(piece);
  // Only the holding stops here; the scan above still sees every later piece, since a separator
  // there moves the folder's end.
  if (ends_at_nul_ || too_long_) return;
  const std::size_t nul = piece.find('\0');
  const std::string_view text = piece.substr(0, nul);
  const std::size_t room = max_length_ - held_.size();
  too_long_ = text.size() > room;
  held_.append(text.substr(0, room));
  ends_at_nul_ = !too_long_ && nul != std::string_view::npos;
}

std::optional<std::string> LaunchLine::Folder() const {
  std::size_t length = scan_.FolderLength();
  // A separator after the byte 0 counts, but the folder is cut at that byte: "a/b", a byte 0 and
  // "c/d" give length 6, cut to "a/b".
  if (ends_at_nul_) length = std::min(length, held_.size());
  if (length > held_.size()) return std::nullopt;  // beyond what is held: longer than any usable folder
  return held_.substr(0, length);
}

std::optional<std::string> LaunchLine::Program() const {
  if (too_long_) return std::nullopt;
  return held_;
}

}  // namespace tunzo
