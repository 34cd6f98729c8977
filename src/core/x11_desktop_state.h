// Whether a screen locker holds an X display, decided from what the X server
// says about its windows. The X11 layer reads the facts; the decision is
// made here, where a test can give it every desktop without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/click_barrier.h"
#include "core/geometry.h"
#include "core/screen_facts.h"  // ScreenRect

namespace tunzo {

// One of the root window's children, as the server describes it.
struct X11StackWindow {
  ScreenRect extent;               // screen pixels, the border included
  bool viewable = false;           // mapped, and so are its ancestors
  bool override_redirect = false;  // placed by its program, not by a window manager
  bool input_only = false;         // takes input but draws nothing
  std::string class_name;          // the class half of WM_CLASS; empty without one
};

struct X11DesktopFacts {
  ScreenRect screen;                  // the root window
  std::vector<ScreenRect> monitors;   // as XRandR or Xinerama report them; empty: the screen is one
  std::vector<X11StackWindow> stack;  // the root's children, top of the stack first
};

// What the window stack shows at a point.
enum class LockerWindow {
  kNone,                // nothing a locker maps: ordinary windows, a menu, a tooltip
  kRemoteViewer,        // a remote-desktop viewer's full-screen window: its clicks reach the remote program
  kCoversScreen,        // on top at the point, an override-redirect window over nearly all the screen
  kCoversEveryMonitor,  // on top at the point, one over nearly all its monitor, and every monitor so covered
  kInputOnly,           // anywhere in the stack, an override-redirect input-only window on the screen
};

// The locker's window the stack shows at point (screen pixels, brought onto
// the screen first; without a point, the middle of the screen).
LockerWindow FindLockerWindow(const X11DesktopFacts& facts, std::optional<ScreenPoint> point);

// Whether a test grab must be asked for: only a locker's window makes the
// grab tell a locker from the menu that also holds it.
bool NeedsGrabTest(LockerWindow window);

// kLocked for a locker's window while another client holds the pointer
// (pointer_held_by_other: a test grab was refused; unset when not asked or
// not known, which never locks).
std::optional<ClickBarrier> DecideX11ClickBarrier(LockerWindow window, std::optional<bool> pointer_held_by_other);

// Whether two X display names ("host:display.screen") name the same server:
// the display numbers are equal and so are the hosts, the local socket
// ("" or "unix") being one host. The screen number is not compared. A name
// that is not of that form matches nothing.
bool SameXDisplay(std::string_view a, std::string_view b);

// Whether the login manager's lock of a graphical session concerns a run:
// the session's X display (session_display, logind's Display; empty for a
// session with no X display of its own, a Wayland one) is the run's
// (run_display, its $DISPLAY), or the session is a Wayland one and so is the
// run's desktop (run_has_wayland_display: $WAYLAND_DISPLAY is set), its X
// display then being the compositor's. A job on an X server of its own is not
// stopped by the console's lock.
bool SessionLockConcernsRun(std::string_view session_display, std::string_view run_display,
                            bool run_has_wayland_display);

}  // namespace tunzo
