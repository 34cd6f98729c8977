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
  // with the tree's); one more where one did (at the first read, wherever
  // the root has children).
  // Nothing when the tree cannot be read; a window that went meanwhile is
  // left out. With a point, the top-level window there is asked in the same
  // round trip (see TopLevelAt).
  std::optional<X11DesktopFacts> ReadFacts(std::optional<ScreenPoint> point = std::nullopt);

  // True when a screen locker holds the display (see FindLockerWindow, at
  // the click point in screen pixels, or the middle of the screen without
  // one): the stack shows a locker's window, and a test grab of the pointer
  // is refused. The stack is read first, which changes nothing; only where
  // it shows a locker's window is the test grab asked for, and one that
  // succeeds is released at once. False when the stack cannot be read.
  bool Holds(std::optional<ScreenPoint> point);

  // The top-level window (0 for none) that the server named at point while
  // the last Holds read the stack, when that read asked about this point and
  // sent nothing after its answers: a look at the window under the click
  // that follows it needs no round trip of its own for it. Forgotten by
  // ForgetTopLevel, which every other request to the server must call.
  std::optional<std::uint32_t> TopLevelAt(ScreenPoint point) const;
  void ForgetTopLevel() { top_level_.reset(); }

 private:
  struct TopLevelAnswer {
    ScreenPoint point;
    std::uint32_t window;
  };


  Display* display_;
  std::vector<std::uint32_t> known_;  // the root's children at the last read, bottom first
  std::optional<TopLevelAnswer> top_level_;
};

}  // namespace tunzo
