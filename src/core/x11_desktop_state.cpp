#include "core/x11_desktop_state.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/ascii_case.h"
#include "core/pointer_screen.h"

namespace tunzo {
namespace {

std::int64_t Right(const ScreenRect& rect) { return static_cast<std::int64_t>(rect.x) + rect.width; }
std::int64_t Bottom(const ScreenRect& rect) { return static_cast<std::int64_t>(rect.y) + rect.height; }

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < Right(b) && b.x < Right(a) && a.y < Bottom(b) && b.y < Bottom(a);
}

// Whether window covers nearly all of area: each of its edges lies on or
// outside the area's, or inside it by less than a 32nd of the area's width
// (left and right) or height (top and bottom). A locker's window is sized to
// the screen, give or take a pixel (one locker leaves one on every side on
// purpose); a menu or a tooltip is sized to its items and covers at most a
// strip of the screen, never (1 - 2/32) of both its width and its height.
bool NearlyCovers(const ScreenRect& window, const ScreenRect& area) {
  const std::int64_t slack_x = area.width / 32;
  const std::int64_t slack_y = area.height / 32;
  return window.x - area.x <= slack_x && window.y - area.y <= slack_y && Right(area) - Right(window) <= slack_x &&
         Bottom(area) - Bottom(window) <= slack_y;
}

bool DrawsOver(const X11StackWindow& window) {
  return window.viewable && window.override_redirect && !window.input_only;
}

// The window classes of remote-desktop viewers, lower case. Full screen, a
// viewer is an override-redirect window over the whole screen that holds the
// pointer, as a locker's is; but the clicks it takes go on to the remote
// desktop's programs, so a run's clicks are not lost.
constexpr std::array<std::string_view, 6> kRemoteViewerClasses = {
    "vncviewer", "tigervnc", "xtightvncviewer", "xfreerdp", "rdesktop", "org.remmina.remmina"};

bool IsRemoteViewer(const X11StackWindow& window) {
  const std::string lower = AsciiLowerCase(window.class_name);
  return std::find(kRemoteViewerClasses.begin(), kRemoteViewerClasses.end(), lower) != kRemoteViewerClasses.end();
}

// Each monitor lies nearly all under one override-redirect window: a locker
// that maps one window per monitor, none of which covers the whole screen.
bool EveryMonitorCovered(const X11DesktopFacts& facts) {
  return std::all_of(facts.monitors.begin(), facts.monitors.end(), [&](const ScreenRect& monitor) {
    return std::any_of(facts.stack.begin(), facts.stack.end(), [&](const X11StackWindow& window) {
      return DrawsOver(window) && NearlyCovers(window.extent, monitor);
    });
  });
}

// What the top window at the point says: an ordinary window there, or a
// menu, is no locker's.
LockerWindow TopWindowAt(const X11DesktopFacts& facts, ScreenPoint at) {
  for (const X11StackWindow& window : facts.stack) {
    if (!window.viewable || !ScreenHolds(window.extent, at)) continue;
    if (!DrawsOver(window)) return LockerWindow::kNone;
    if (IsRemoteViewer(window)) return LockerWindow::kRemoteViewer;
    if (NearlyCovers(window.extent, facts.screen)) return LockerWindow::kCoversScreen;
    const auto monitor = std::find_if(facts.monitors.begin(), facts.monitors.end(),
                                      [&](const ScreenRect& m) { return ScreenHolds(m, at); });
    if (monitor != facts.monitors.end() && NearlyCovers(window.extent, *monitor) && EveryMonitorCovered(facts)) {
      return LockerWindow::kCoversEveryMonitor;
    }
    return LockerWindow::kNone;
  }
  return LockerWindow::kNone;
}

// An input-only override-redirect window on the screen, wherever it is in
// the stack: a locker that draws nothing (one of a pixel, taking the grab)
// stays a locker when a window mapped later lies above it. The input-only
// window a toolkit keeps for its menus' grab lies off the screen.
bool InputOnlyLockerWindow(const X11DesktopFacts& facts) {
  return std::any_of(facts.stack.begin(), facts.stack.end(), [&](const X11StackWindow& window) {
    return window.viewable && window.override_redirect && window.input_only && Overlaps(window.extent, facts.screen);
  });
}

}  // namespace

LockerWindow FindLockerWindow(const X11DesktopFacts& facts, std::optional<ScreenPoint> point) {
  // A click point lands where the system keeps the pointer, on the screen;
  // without one, a window over the screen lies over its middle too.
  const ScreenRect& screen = facts.screen;
  const ScreenPoint on_screen = point ? WhereItLands(*point, ScreenRect{0, 0, screen.width, screen.height})
                                      : ScreenPoint{screen.width / 2, screen.height / 2};
  const ScreenPoint at{on_screen.x + screen.x, on_screen.y + screen.y};
  const LockerWindow top = TopWindowAt(facts, at);
  if (top == LockerWindow::kNone && InputOnlyLockerWindow(facts)) return LockerWindow::kInputOnly;
  return top;
}

bool NeedsGrabTest(LockerWindow window) {
  return window == LockerWindow::kCoversScreen || window == LockerWindow::kCoversEveryMonitor ||
         window == LockerWindow::kInputOnly;
}

std::optional<ClickBarrier> DecideX11ClickBarrier(LockerWindow window, std::optional<bool> pointer_held_by_other) {
  // A grab alone is no lock (an open menu holds it), nor a locker's kind of
  // window alone (a full-screen player's holds no grab).
  if (NeedsGrabTest(window) && pointer_held_by_other.value_or(false)) return ClickBarrier::kLocked;
  return std::nullopt;
}

namespace {

struct DisplayName {
  std::string_view host;
  int number = 0;
};

// "host:number[.screen]"; the host may be empty, and "unix" is the local
// socket as well.
std::optional<DisplayName> ParseDisplay(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  DisplayName parsed;
  parsed.host = name.substr(0, colon);
  if (parsed.host == "unix") parsed.host = "";
  const char* first = name.data() + colon + 1;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, parsed.number);
  if (error != std::errc() || end == first) return std::nullopt;
  if (end != last) {
    // A screen number may follow, and nothing else.
    int screen = 0;
    const auto [screen_end, screen_error] = std::from_chars(end + 1, last, screen);
    if (*end != '.' || screen_error != std::errc() || screen_end != last) return std::nullopt;
  }
  return parsed;
}

}  // namespace

bool SameXDisplay(std::string_view a, std::string_view b) {
  const std::optional<DisplayName> first = ParseDisplay(a);
  const std::optional<DisplayName> second = ParseDisplay(b);
  return first && second && first->number == second->number && first->host == second->host;
}

bool SessionLockConcernsRun(std::string_view session_display, std::string_view run_display,
                            bool run_has_wayland_display) {
  if (session_display.empty()) return run_has_wayland_display;
  return SameXDisplay(session_display, run_display);
}

}  // namespace tunzo
