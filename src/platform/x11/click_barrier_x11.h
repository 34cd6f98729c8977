// What keeps clicks on an X display from every program: a screen locker
// holding the display, or a session the login manager says is locked.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/click_barrier.h"
#include "core/geometry.h"
#include "platform/x11/session_lock_logind.h"

namespace tunzo {

class ClickBarrierFinderX11 {
 public:
  // display may be null: only the login manager is asked then.
  explicit ClickBarrierFinderX11(Display* display) : display_(display) {}

  // kLocked when a screen locker holds the display (see ScreenLockerHolds)
  // or the login manager says the user's graphical session is locked;
  // nothing otherwise, and nothing for a fact that cannot be read.
  std::optional<ClickBarrier> Find(std::optional<ScreenPoint> click_point);

 private:
  Display* display_;
  LogindSessionLock session_lock_;
};

}  // namespace tunzo
