// The trace's and the pictures' files on Windows: opened with
// FILE_FLAG_OPEN_REPARSE_POINT, so that a symbolic link or junction at the
// name is opened itself rather than followed, and refused unless the handle
// is a plain disk file; new files are created with CREATE_NEW. Names are in
// the ANSI code page. Files take the folder's permissions.
#pragma once

#include "trace/output_files.h"

namespace tunzo::win32 {

class OutputFilesWin32 : public OutputFiles {
 public:
  AppendedFile OpenAppended(const std::string& path) override;
  PathKind KindOf(const std::string& path) const override;
  std::optional<std::string> MakeFolder(const std::string& path) override;
  std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) override;
  std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes) const override;
  std::optional<std::string> Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
};

}  // namespace tunzo::win32
