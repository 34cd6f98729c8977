// MoveCursor and LeftClick: the pointer actions of the main window.
#include "core/errors.h"
#include "core/geometry.h"
#include "ui/Unit1.h"

namespace tunzo {

void TForm1::MoveCursor(std::int32_t x, std::int32_t y) {
  // The client origin is taken at the moment of the call: a window the user
  // dragged moves every point with it.
  const ScreenPoint point = ClientToScreen({x, y}, window_.ClientOrigin());
  if (!desktop_.SetCursorPos(point)) RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
  pointer_set_ = point;
}

void TForm1::LeftClick() {
  // Asked right before the press, at the point the click goes to: a lock can
  // arrive during a long wait, and a click it swallowed would be reported as
  // made.
  if (const std::optional<ClickBarrier> barrier = desktop_.FindClickBarrier(pointer_set_)) {
    RaiseDesktopUnreachable(*barrier);
  }
  // No pause before the press or between press and release: the click lands
  // on the point the last move set.
  if (!desktop_.LeftButtonDown()) RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
  if (!desktop_.LeftButtonUp()) RaiseDesktopUnreachable(ClickBarrier::kInputRefused);
}

}  // namespace tunzo
