// Recording the four click points: the run's own RunScript performed on the
// live desktop, its waits and launches real, but each click waits for the
// person's left click and keeps its client point instead of clicking.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "check/pointer_watch.h"
#include "check/script_store.h"
#include "check/shell_launch_line.h"
#include "platform.h"

namespace tunzo {

class CheckPlatform;

// What a recording needs of the platform beyond the checker's probe.
class RecordPlatform {
 public:
  virtual ~RecordPlatform() = default;
  // The live desktop: the recording waits and launches on it.
  virtual Desktop& LiveDesktop() = 0;
  virtual ScriptStore& Store() = 0;
  // A fresh watch of left-button presses and the Escape key: nothing
  // pressed before the call counts. It ends (nothing from Next) on Ctrl-C.
  // Null, with why_not set, when the pointer cannot be watched.
  virtual std::unique_ptr<PointerWatch> WatchClicks(std::string& why_not) = 0;
  // How the lines of a script made here end: "\n", or "\r\n" on Windows.
  virtual std::string_view ScriptLineEnd() const = 0;
  // How a launch line has a shell run a command here (--record --shell).
  virtual LaunchShell Shell() const = 0;
};

// Exit codes of a recording beyond the checker's own (0 written, 1 a run
// would stop on an error or the pointer cannot be watched, 2 bad usage).
inline constexpr int kExitFileUnchanged = 4;   // the file could not be read or written: it is as it was
inline constexpr int kExitRecordStopped = 5;   // Escape or Ctrl-C before the fourth click

// Records the points into TUNZO2.CFG in the current directory, or makes a
// new script that starts command (when there is no file; command is then
// the first program, possibly empty). Returns the exit code; prints the
// plan as the checker does once the file is written.
int RecordPoints(CheckPlatform& platform, RecordPlatform& recording, std::string_view program,
                 const std::optional<std::string>& command);

// Whether a command line fits line 3 as one line: a line end would end it
// early and shift the role of every later line, a Ctrl-Z would cut it.
bool FitsOneScriptLine(std::string_view command);

}  // namespace tunzo
