// The guarded run: where a recording left its window file beside the
// script, each click waits for the window it was recorded on and is not
// made on any other, and a run on another screen does not start.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/window_guard.h"
#include "core/window_record.h"
#include "platform.h"

namespace tunzo {

class ClickGuard {
 public:
  // The guard for a run that opens its script in the desktop's current
  // directory now: nothing when the window file is not there or
  // switch_value (TUNZO_GUARD) turns the check off, so that such a run is
  // the run without a guard. Raises EWindowCheck, naming the line, when the
  // file is there but cannot be read or is not a window file: a run the
  // recording meant to guard is not run blind.
  static std::unique_ptr<ClickGuard> ForRun(Desktop& desktop, const std::optional<std::string>& switch_value);

  ClickGuard(Desktop& desktop, WindowRecord record) : desktop_(desktop), record_(std::move(record)) {}

  const WindowRecord& Record() const { return record_; }

  // Before line 1: raises EWindowCheck naming both screens when the screen
  // is not the recorded one. A screen the system will not describe is not
  // held against the run.
  void CheckScreen() const;

  // A launch of this run could not start; the report of a click that then
  // waits in vain says so.
  void LaunchFailed(int line, const StartFailure& failure);

  // Right before the press of click number click (0 to 3), whose X is on
  // line, after the pointer went to screen (the client point client): waits
  // for the recorded window, through the desktop's Sleep, up to the file's
  // bound. Returns how the wait went when the window is the recorded one;
  // raises EWindowCheck, nothing pressed, when it is not.
  WindowWait BeforePress(std::size_t click, int line, ClientPoint client, ScreenPoint screen);
  // How the last BeforePress went, also when it raised; nothing before one.
  const std::optional<WindowWait>& LastWait() const { return last_wait_; }

 private:
  Desktop& desktop_;
  WindowRecord record_;
  std::vector<FailedLaunch> failed_launches_;
  std::optional<WindowWait> last_wait_;
};

}  // namespace tunzo
