#include "platform/x11/click_barrier_x11.h"

#include "platform/x11/screen_lock_x11.h"

namespace tunzo {

std::optional<ClickBarrier> ClickBarrierFinderX11::Find(std::optional<ScreenPoint> click_point) {
  // The display's own state first: it is read on the connection the run
  // holds anyway.
  if (display_ != nullptr && ScreenLockerHolds(display_, click_point)) return ClickBarrier::kLocked;
  if (session_lock_.Locked().value_or(false)) return ClickBarrier::kLocked;
  return std::nullopt;
}

}  // namespace tunzo
