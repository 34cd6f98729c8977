// The lock check: asks the desktop what would keep a click from every
// program, once the script file is open and right before each press.
#pragma once

#include "automation/run_observer.h"
#include "platform.h"

namespace tunzo {

class ClickBarrierCheck : public RunObserver {
 public:
  explicit ClickBarrierCheck(Desktop& desktop) : desktop_(desktop) {}

  // Raises EDesktopUnreachable when no click could reach a program: a run
  // that no click could reach launches nothing and waits for nothing.
  void BeforeFirstStep() override;
  // Raises EDesktopUnreachable, with nothing pressed, when something keeps
  // this click from every program. Asked right before the press, at the
  // point the click goes to: a lock can arrive during a long wait, and a
  // click it swallowed would be reported as made.
  void BeforePress(const PressAt& press) override;

 private:
  Desktop& desktop_;
};

}  // namespace tunzo
