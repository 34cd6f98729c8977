// MoveCursor and LeftClick: the pointer actions.
#include "automation/automation.h"
#include "core/errors.h"
#include "core/geometry.h"

namespace tunzo {

Automation::Automation(Desktop& desktop, const FormWindow& window)
    : desktop_(desktop), window_(window), lock_check_(desktop) {
  observers_.Add(lock_check_);
}

void Automation::MoveCursor(std::int32_t x, std::int32_t y) {
  // The client origin is taken at the moment of the call: a window the user
  // dragged moves every point with it.
  const ClickPlace place{{x, y}, ClientToScreen({x, y}, window_.ClientOrigin())};
  if (step_ != nullptr) step_->click = ClickDone{place};
  if (!desktop_.SetCursorPos(place.screen)) {
    if (step_ != nullptr) step_->click->refused = true;
    RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
  }
  pointer_set_ = place;
}

void Automation::LeftClick() {
  PressAt press;
  if (step_ != nullptr) press.step = step_->at;
  if (pointer_set_) press.place = *pointer_set_;
  press.moved = pointer_set_.has_value();
  observers_.BeforePress(press);
  ClickDone* click = step_ != nullptr && step_->click ? &*step_->click : nullptr;
  // No pause before the press or between press and release: the click lands
  // on the point the last move set.
  if (!desktop_.LeftButtonDown()) {
    if (click != nullptr) click->refused = true;
    RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
  }
  if (click != nullptr) click->released = true;
  if (!desktop_.LeftButtonUp()) {
    if (click != nullptr) click->refused = true;
    RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
  }
}

}  // namespace tunzo
