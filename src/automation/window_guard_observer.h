// The window check as an observer of the run: where the recording's window
// file is beside the script, it reads it once the script is open, checks
// the screen before the first step, and holds each press of the script
// until the recorded window is under the point, or stops the run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "automation/click_guard.h"
#include "automation/run_observer.h"
#include "platform.h"

namespace tunzo {

class WindowGuardObserver : public RunObserver {
 public:
  // setting: the value of TUNZO_GUARD the process was started with; "0"
  // leaves every run unguarded. desktop outlives the observer.
  WindowGuardObserver(Desktop& desktop, std::optional<std::string> setting)
      : desktop_(desktop), setting_(std::move(setting)) {}

  void RunBegins(const ScriptPlace& place) override;
  // Reads TUNZO2.WIN beside the script and raises EWindowCheck for a file
  // that cannot be used or a screen that is not the recorded one.
  void BeforeFirstStep() override;
  // Remembers the launches of this run that could not start.
  void StepEnded(const StepDone& done) override;
  // Waits for the recorded window; raises EWindowCheck, nothing pressed,
  // when it does not come. A click made by hand is not checked.
  void BeforePress(const PressAt& press) override;

  // Tells listener (the trace) what each check found; listener outlives this.
  void TellChecks(RunObserver& listener) { listener_ = &listener; }

 private:
  Desktop& desktop_;
  const std::optional<std::string> setting_;
  std::unique_ptr<ClickGuard> guard_;
  RunObserver* listener_ = nullptr;
};

}  // namespace tunzo
