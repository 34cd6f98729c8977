// The desktop actions of the tool: the scripted run and the pointer's move
// and click, carried out on a desktop against a window's client area. The
// main window uses them; the checker and the recorder run them over a
// stand-in window and a desktop of their own.
#pragma once

#include <cstdint>
#include <optional>

#include "automation/click_barrier_check.h"
#include "automation/run_observer.h"
#include "automation/script_steps.h"
#include "platform.h"

namespace tunzo {

class Automation {
 public:
  // Acts on desktop and reads its points against window's client area;
  // both outlive the automation.
  Automation(Desktop& desktop, const FormWindow& window);
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // Lets observer watch every run and click from now on, after the lock
  // check and after the observers added before; observer outlives this.
  void Observe(RunObserver& observer) { observers_.Add(observer); }

  // Performs the script file "TUNZO2.CFG" once. Raises EInOutError when the
  // file cannot be opened or read, EConvertError for a number that is not
  // integer text, and EDesktopUnreachable when no click can reach a program:
  // found once the file is open (before any step) or before a click; and
  // whatever an observer raises. The steps before the error stay done. A
  // tap, when given, watches every line as the run reads it; a place, when
  // given, follows the run to the line it is reading or converting, so that
  // after an error it tells where the error arose.
  void RunScript(LineTap* tap = nullptr, ScriptPlace* place = nullptr);
  // Puts the pointer on client point (x, y) of the window. Raises
  // EDesktopUnreachable when the system refuses the move.
  void MoveCursor(std::int32_t x, std::int32_t y);
  // Presses and releases the left button where the pointer is. Raises
  // EDesktopUnreachable, with nothing pressed, when something keeps the
  // click from every program (or an observer's error before the press), and
  // when the system refuses the press or the release.
  void LeftClick();

 private:
  void RunSteps(ScriptLineReader& script, ScriptPlace& here);
  void RunStep(ScriptLineReader& script, ScriptPlace& here, StepDone& done);

  Desktop& desktop_;
  const FormWindow& window_;
  ClickBarrierCheck lock_check_;
  RunObservers observers_;
  // Where the last move put the pointer, as asked: the point a click goes to.
  std::optional<ClickPlace> pointer_set_;
  // The step being carried out, while a run is in one.
  StepDone* step_ = nullptr;
};

}  // namespace tunzo
