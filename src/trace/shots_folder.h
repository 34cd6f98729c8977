// The pictures' folder (TUNZO_SHOTS=DIR) and what goes into it: the folder
// made when it is missing, each picture a new file, and the run's page and
// the index of runs (run_pages.h) written to new files and renamed over the
// old ones, so that a link planted at one of their names is replaced, never
// followed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/launch_folder.h"
#include "trace/output_files.h"
#include "trace/run_pages.h"

namespace tunzo {

class ShotsFolder {
 public:
  // folder: a full path; rules: how the system ends a folder (the first
  // separator is the one written).
  ShotsFolder(OutputFiles& files, std::string folder, FolderRules rules);

  // Makes the folder when it is missing (its parent must exist) and makes
  // sure a file can be written in it, before the run's first step. Nothing
  // when it can be used; otherwise what is wrong, naming the folder.
  std::optional<std::string> Prepare();

  // The run starting at start (local time): its pictures' names are chosen
  // so that they do not meet an earlier run's of the same second.
  void StartRun(const std::tm& start);
  void SetScript(std::string script) { run_.script = std::move(script); }
  const std::string& Stem() const { return run_.stem; }
  const std::string& Folder() const { return folder_; }
  std::string PathOf(std::string_view name) const;

  // Writes one picture as a new file; nothing when it was written,
  // otherwise what is wrong, naming the file.
  std::optional<std::string> WritePicture(const std::string& name, std::string_view png);
  // A picture and its record, for the run's page.
  void AddToPage(IndexedPicture picture) { run_.pictures.push_back(std::move(picture)); }
  // The run ended: its page, and the index with the run's row first.
  // error_line: the line an error stopped it at.
  void EndRun(int exit_code, const std::string& error, std::optional<int> error_line);

 private:
  // Writes bytes to a new file and renames it to name.
  std::optional<std::string> Replace(std::string_view name, std::string_view bytes);

  OutputFiles& files_;
  const std::string folder_;
  const FolderRules rules_;
  RunSummary run_;
};

}  // namespace tunzo
