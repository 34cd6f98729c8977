// What keeps clicks on an X display from every program: a screen locker
// holding the display, or a session the login manager says is locked.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/click_barrier.h"
#include "core/geometry.h"
#include "platform/x11/screen_lock_x11.h"
#include "platform/posix/session_lock_logind.h"

namespace tunzo {

class ClickBarrierFinderX11 {
 public:
  // display may be null: only the login manager is asked then, about the
  // session on $DISPLAY.
  explicit ClickBarrierFinderX11(Display* display);

  // kLocked when a screen locker holds the display (see ScreenLockX11)
  // or the login manager says the user's graphical session on this display
  // is locked; nothing otherwise, and nothing for a fact that cannot be
  // read. A login manager that does not answer is said once, on standard
  // error.
  std::optional<ClickBarrier> Find(std::optional<ScreenPoint> click_point);

  // The top-level window at the click point as the last Find read it (see
  // ScreenLockX11::TopLevelAt).
  std::optional<std::uint32_t> TopLevelAt(ScreenPoint point) const { return screen_lock_.TopLevelAt(point); }
  void ForgetTopLevel() { screen_lock_.ForgetTopLevel(); }

 private:
  Display* display_;
  ScreenLockX11 screen_lock_;
  LogindSessionLock session_lock_;
  bool unanswered_said_ = false;
};

}  // namespace tunzo
