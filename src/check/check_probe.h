// What the checker asks of the platform. Every call only looks: none moves
// the pointer, starts a program, enters a folder or waits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/geometry.h"
#include "core/launch_folder.h"
#include "core/script_reader.h"

namespace tunzo {

// The client origin an unattended run would click against, and how it was
// found, in words ("the frame the window manager reported: left 1, top 22").
struct OriginReport {
  ScreenPoint client_origin;
  std::string how;
};

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What a launch would start: the program's name as the line gives it, and
// where the platform's search finds it.
struct ProgramReport {
  // kNothingToStart: the line holds no program (blanks only), the start
  // is passed over.
  enum class Result { kFound, kNotFound, kNotExecutable, kNothingToStart };
  std::string program;
  Result result = Result::kNotFound;
  std::string path;  // where it was found (kFound, kNotExecutable)
};

class CheckProbe {
 public:
  virtual ~CheckProbe() = default;

  // Opens the script file at path exactly as a run opens its script file,
  // with the same errors (EInOutError).
  virtual std::unique_ptr<ByteSource> OpenScript(const std::string& path) = 0;
  // Whether path names an existing folder.
  virtual bool IsFolder(const std::string& path) const = 0;
  // path inside folder.
  virtual std::string Join(const std::string& folder, const std::string& name) const = 0;
  // The rules by which a run finds a command line's folder (its own).
  virtual FolderRules LaunchFolderRules() const = 0;
  // The process's current directory.
  virtual std::string CurrentDirectory() const = 0;
  // The directory a run standing in cwd would be in after entering folder,
  // or nothing when folder cannot be entered from there.
  virtual std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const = 0;
  // The program a run standing in cwd would start for command_line, looked
  // up the way the run's start looks it up.
  virtual ProgramReport FindProgram(const std::string& cwd, const std::string& command_line) const = 0;
  // The unattended run's client origin, found the way the run finds it.
  virtual OriginReport UnattendedOrigin() = 0;
  // The screen's size, when known; the run keeps the pointer on it.
  virtual std::optional<ScreenSize> Screen() const = 0;
};

}  // namespace tunzo
