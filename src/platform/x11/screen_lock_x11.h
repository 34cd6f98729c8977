// Whether a screen locker holds an X display.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/geometry.h"

namespace tunzo {

// True when a screen locker holds the display: the window stack shows a
// locker's window (on top at the point, or at the middle of the screen
// without one, an override-redirect window that covers the whole screen; or
// above the window there, an override-redirect window on the screen that
// only takes input), and another client holds the pointer grab. Both are
// needed: a toolkit menu holds the grab as well while it is open, but its
// window covers no screen and draws; a full-screen window of a player or a
// game covers the screen but holds no grab. The window stack is read first,
// which changes nothing; only where it shows a locker's window does a test
// grab ask for the pointer, and one that succeeds is released at once.
bool ScreenLockerHolds(Display* display, std::optional<ScreenPoint> point);

}  // namespace tunzo
