#include "core/x11_desktop_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tunzo {
namespace {

constexpr ScreenRect kScreen{0, 0, 1280, 1024};

X11StackWindow Window(ScreenRect extent, bool override_redirect, bool input_only = false, std::string class_name = "") {
  return {extent, true, override_redirect, input_only, std::move(class_name)};
}
X11StackWindow Ordinary(ScreenRect extent) { return Window(extent, false); }
X11StackWindow Popup(ScreenRect extent, std::string class_name = "") {
  return Window(extent, true, false, std::move(class_name));
}
X11StackWindow InputOnly(ScreenRect extent) { return Window(extent, true, true); }
X11StackWindow Unmapped(X11StackWindow window) {
  window.viewable = false;
  return window;
}

const X11StackWindow kTerminal = Ordinary({100, 100, 600, 400});
const X11StackWindow kMainWindow = Ordinary({434, 165, 300, 189});

// Real desktops as the server described them, each with what its stack
// shows at the click point.
TEST(X11DesktopState, LockerWindows) {
  const struct {
    const char* name;
    std::vector<X11StackWindow> stack;
    std::optional<ScreenPoint> point;
    LockerWindow expected;
  } cases[] = {
      {"a bare desktop", {}, ScreenPoint{10, 10}, LockerWindow::kNone},
      {"ordinary windows", {kTerminal, kMainWindow}, ScreenPoint{200, 200}, LockerWindow::kNone},
      {"i3lock, slock, xscreensaver: the whole screen", {Popup(kScreen), kTerminal}, ScreenPoint{200, 200},
       LockerWindow::kCoversScreen},
      {"no click point: the middle of the screen", {Popup(kScreen)}, std::nullopt, LockerWindow::kCoversScreen},
      {"a point far off the screen lands on its edge", {Popup(kScreen)}, ScreenPoint{-5000, 90000},
       LockerWindow::kCoversScreen},
      {"xsecurelock's obscurer, a pixel short of every edge", {Popup({1, 1, 1278, 1022}, "xsecurelock")},
       ScreenPoint{200, 200}, LockerWindow::kCoversScreen},
      {"a point in the pixel the obscurer leaves free", {Popup({1, 1, 1278, 1022})}, ScreenPoint{0, 0},
       LockerWindow::kNone},
      {"39 pixels short on the left and right, 31 at top and bottom", {Popup({39, 31, 1202, 962})},
       ScreenPoint{640, 512}, LockerWindow::kCoversScreen},
      {"41 pixels short on the left: a 32nd of the width is too much", {Popup({41, 0, 1239, 1024})},
       ScreenPoint{640, 512}, LockerWindow::kNone},
      {"a tall menu, the screen's whole height", {Popup({600, 0, 220, 1024}), kTerminal}, ScreenPoint{700, 500},
       LockerWindow::kNone},
      {"a wide tooltip", {Popup({0, 500, 1280, 40})}, ScreenPoint{640, 510}, LockerWindow::kNone},
      {"a menu on top, a full-screen popup under it", {Popup({190, 190, 120, 200}), Popup(kScreen)},
       ScreenPoint{200, 200}, LockerWindow::kNone},
      {"an unmapped full-screen popup", {Unmapped(Popup(kScreen)), kTerminal}, ScreenPoint{200, 200},
       LockerWindow::kNone},
      {"a full-screen window placed by the window manager (a presentation)", {Ordinary(kScreen)},
       ScreenPoint{200, 200}, LockerWindow::kNone},
      {"a full-screen window over a full-screen popup", {Ordinary(kScreen), Popup(kScreen)}, ScreenPoint{200, 200},
       LockerWindow::kNone},
      {"a remote-desktop viewer, full screen", {Popup(kScreen, "Vncviewer")}, ScreenPoint{200, 200},
       LockerWindow::kRemoteViewer},
      {"xfreerdp, full screen", {Popup(kScreen, "xfreerdp")}, ScreenPoint{200, 200}, LockerWindow::kRemoteViewer},
      {"a locker above a viewer", {Popup(kScreen), Popup(kScreen, "Vncviewer")}, ScreenPoint{200, 200},
       LockerWindow::kCoversScreen},
      {"xtrlock's input-only pixel", {InputOnly({0, 0, 1, 1}), kTerminal}, ScreenPoint{200, 200},
       LockerWindow::kInputOnly},
      {"xtrlock's pixel under a window mapped after it", {kMainWindow, InputOnly({0, 0, 1, 1}), kTerminal},
       ScreenPoint{500, 200}, LockerWindow::kInputOnly},
      {"a toolkit's input-only window off the screen", {InputOnly({-100, -100, 1, 1}), kTerminal},
       ScreenPoint{200, 200}, LockerWindow::kNone},
      {"an unmapped input-only window on the screen", {Unmapped(InputOnly({0, 0, 1, 1}))}, ScreenPoint{200, 200},
       LockerWindow::kNone},
      {"an ordinary input-only window on the screen", {Window({0, 0, 10, 10}, false, true)}, ScreenPoint{5, 5},
       LockerWindow::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindLockerWindow({kScreen, {}, c.stack}, c.point), c.expected);
  }
}

// One window per monitor: xscreensaver on two monitors side by side.
TEST(X11DesktopState, OneLockerWindowPerMonitor) {
  const ScreenRect screen{0, 0, 1600, 600};
  const ScreenRect left{0, 0, 800, 600};
  const ScreenRect right{800, 0, 800, 600};
  const struct {
    const char* name;
    std::vector<ScreenRect> monitors;
    std::vector<X11StackWindow> stack;
    ScreenPoint point;
    LockerWindow expected;
  } cases[] = {
      {"both monitors covered, the point on the right", {left, right}, {Popup(right), Popup(left)}, {1000, 300},
       LockerWindow::kCoversEveryMonitor},
      {"both monitors covered, the point on the left", {left, right}, {Popup(right), Popup(left)}, {10, 10},
       LockerWindow::kCoversEveryMonitor},
      {"only one monitor covered (a full-screen popup on one)", {left, right}, {Popup(right), kTerminal}, {1000, 300},
       LockerWindow::kNone},
      {"the monitors unknown: no single window covers the screen", {}, {Popup(right), Popup(left)}, {1000, 300},
       LockerWindow::kNone},
      {"the other monitor covered by an ordinary window", {left, right}, {Popup(right), Ordinary(left)}, {1000, 300},
       LockerWindow::kNone},
      {"one window over both monitors", {left, right}, {Popup(screen)}, {1000, 300}, LockerWindow::kCoversScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindLockerWindow({screen, c.monitors, c.stack}, c.point), c.expected);
  }
}

// A locker's kind of window and a refused grab, both: a grab alone is an
// open menu's, the window alone a full-screen player's.
TEST(X11DesktopState, DecisionNeedsWindowAndGrab) {
  const struct {
    LockerWindow window;
    std::optional<bool> held;
    bool locked;
  } cases[] = {
      {LockerWindow::kCoversScreen, true, true},        {LockerWindow::kCoversEveryMonitor, true, true},
      {LockerWindow::kInputOnly, true, true},           {LockerWindow::kCoversScreen, false, false},
      {LockerWindow::kCoversScreen, std::nullopt, false}, {LockerWindow::kNone, true, false},
      {LockerWindow::kRemoteViewer, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.window));
    EXPECT_EQ(DecideX11ClickBarrier(c.window, c.held), c.locked ? std::optional(ClickBarrier::kLocked) : std::nullopt);
  }
  EXPECT_FALSE(NeedsGrabTest(LockerWindow::kNone));
  EXPECT_FALSE(NeedsGrabTest(LockerWindow::kRemoteViewer));
}

TEST(X11DesktopState, SameDisplay) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {":0", ":0", true},          {":0", ":0.0", true},        {":52", ":54", false},
      {":5", ":52", false},        {"unix:3", ":3", true},      {"localhost:10.0", ":10", false},
      {"host:1", "host:1.1", true}, {"", ":0", false},          {":0", "0", false},
      {":x", ":x", false},         {":1.", ":1", false},        {":1 ", ":1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameXDisplay(c.a, c.b), c.same);
  }
}

TEST(X11DesktopState, WhichSessionLockConcernsTheRun) {
  const struct {
    const char* session;
    const char* run;
    bool wayland;
    bool concerns;
  } cases[] = {
      {":0", ":0", false, true},    // the console's session, the run on it
      {":0", ":0.0", false, true},  // the run's name with its screen number
      {":0", ":54", false, false},  // a job on an X server of its own
      {":0", ":54", true, false},   // even with a Wayland display named
      {"", ":0", true, true},       // a Wayland session, the run through its X display
      {"", ":54", false, false},    // a Wayland session, the run on an X server of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.session) + " / " + c.run + (c.wayland ? " with Wayland" : ""));
    EXPECT_EQ(SessionLockConcernsRun(c.session, c.run, c.wayland), c.concerns);
  }
}

}  // namespace
}  // namespace tunzo
