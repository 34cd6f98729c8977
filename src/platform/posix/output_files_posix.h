// The trace's and the pictures' files on a POSIX system: opened with
// O_NOFOLLOW and O_NONBLOCK and checked to be regular files before a byte is
// written; new files are created with O_EXCL. Files and folders are made
// for their owner alone (0600, 0700): the pictures show what was on the
// screen.
#pragma once

#include "trace/output_files.h"

namespace tunzo {

class OutputFilesPosix : public OutputFiles {
 public:
  AppendedFile OpenAppended(const std::string& path) override;
  PathKind KindOf(const std::string& path) const override;
  std::optional<std::string> MakeFolder(const std::string& path) override;
  std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) override;
  std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes) const override;
  std::optional<std::string> Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
};

}  // namespace tunzo
