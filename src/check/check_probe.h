// What the checker asks of the platform. Every call only looks: none moves
// the pointer, starts a program, enters a folder or waits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pointer_screen.h"
#include "core/click_barrier.h"
#include "core/geometry.h"
#include "core/launch_folder.h"
#include "core/script_reader.h"
#include "core/screen_facts.h"
#include "core/window_guard.h"

namespace tunzo {

// The client origin an unattended run would click against, and how it was
// found, in words ("the frame the window manager reported: left 1, top 22").
struct OriginReport {
  ScreenPoint client_origin;
  std::string how;
};

// What a launch would start: the program, what it receives, and whether
// the system would start it, foreseen by the rules the system follows.
struct ProgramReport {
  // kNothingToStart: the line holds no program (blanks only on POSIX
  // systems), the start is passed over without a word.
  enum class Result { kStarts, kCannotStart, kNothingToStart };
  Result result = Result::kCannotStart;
  // The program as the run names it in its "could not start" line (see
  // StartFailure): the first argument, or on Windows the command line.
  std::string program;
  std::string path;    // the file it would run, or the one refused, when known
  std::string reason;  // kCannotStart: the system's words, as the run prints them
  // What the program receives: its argument vector on POSIX systems, the
  // one command line on Windows (which splits it by its own rules).
  std::vector<std::string> arguments;
  std::optional<std::string> command_line;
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
  // up and judged the way the run's start looks it up and judges it.
  virtual ProgramReport FindProgram(const std::string& cwd, const std::string& command_line) const = 0;
  // The unattended run's client origin, found the way the run finds it.
  virtual OriginReport UnattendedOrigin() = 0;
  // The screen the run's pointer moves on (read where the run reads it),
  // when known; the run keeps the pointer on it.
  virtual std::optional<ScreenRect> Screen() const = 0;
  // The top-level window under a screen point now, read as a run reads it
  // before a press; nothing over the desktop or where it cannot be read.
  virtual std::optional<WindowFacts> WindowAt(ScreenPoint point) {
    static_cast<void>(point);
    return std::nullopt;
  }
  // The screen as a run's window check reads it; nothing where unknown.
  virtual std::optional<ScreenFacts> ScreenNow() const { return std::nullopt; }
  // How window facts compare here, as the run compares them.
  virtual WindowRules WindowMatchRules() const { return {}; }
  // The value of TUNZO_GUARD in the checker's environment, which a run
  // started from the same place would see.
  virtual std::optional<std::string> GuardSetting() const { return std::nullopt; }
  // What would keep a click at click_point (nothing: before the first step)
  // from every program now, asked exactly as a run asks its desktop, and as
  // harmlessly. A platform that cannot tell finds nothing.
  virtual std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) {
    static_cast<void>(click_point);
    return std::nullopt;
  }
  // Where a run would click, in the system's words: "DISPLAY=:0" on X11,
  // "desktop WinSta0\Default" on Windows; empty when not known.
  virtual std::string DisplayName() const { return {}; }
};

}  // namespace tunzo
