// Whether a screen locker holds an X display: the facts read from the
// server, the decision left to FindLockerWindow and DecideX11ClickBarrier.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "core/x11_desktop_state.h"

namespace tunzo {

// The lock check of one display connection.
class ScreenLockX11 {
 public:
  explicit ScreenLockX11(Display* display) : display_(display) {}

  // The root window of the default screen, its children (top of the stack
  // first) with their extent, map state, override-redirect flag, input-only
  // class and WM_CLASS, and the monitors XRandR (or else Xinerama) reports.
  // One round trip however many windows there are, as long as no window
  // came since the last read (the questions about the windows it found go
  // with the tree's); one more where one did, and at the first read.
  // Nothing when the tree cannot be read; a window that went meanwhile is
  // left out.
  std::optional<X11DesktopFacts> ReadFacts();

  // True when a screen locker holds the display (see FindLockerWindow, at
  // the click point in screen pixels, or the middle of the screen without
  // one): the stack shows a locker's window, and a test grab of the pointer
  // is refused. The stack is read first, which changes nothing; only where
  // it shows a locker's window is the test grab asked for, and one that
  // succeeds is released at once. False when the stack cannot be read.
  bool Holds(std::optional<ScreenPoint> point);

 private:
  Display* display_;
  std::vector<std::uint32_t> known_;  // the root's children at the last read, bottom first
  bool extensions_known_ = false;
};

}  // namespace tunzo
