// Whether a screen locker holds an X display: the facts read from the
// server, the decision left to FindLockerWindow and DecideX11ClickBarrier.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/geometry.h"
#include "core/x11_desktop_state.h"

namespace tunzo {

// The root window of the default screen, its children (top of the stack
// first) with their extent, map state, override-redirect flag, input-only
// class and WM_CLASS, and the monitors XRandR (or else Xinerama) reports. Two round trips
// however many windows there are: the tree with the root's extent, then
// every child's questions and the monitors sent before any answer is read.
// Nothing when the tree cannot be read; a window that went meanwhile is left
// out.
std::optional<X11DesktopFacts> ReadX11DesktopFacts(Display* display);

// True when a screen locker holds the display (see FindLockerWindow, at the
// click point in screen pixels, or the middle of the screen without one):
// the stack shows a locker's window, and a test grab of the pointer is
// refused. The stack is read first, which changes nothing; only where it
// shows a locker's window is the test grab asked for, and one that succeeds
// is released at once. False when the stack cannot be read.
bool ScreenLockerHolds(Display* display, std::optional<ScreenPoint> point);

}  // namespace tunzo
