#include "platform/x11/screen_lock_x11.h"

namespace tunzo {
namespace {

// A window that vanishes while the stack is read gives an error the reads
// pass over; every other error goes to the handler there was.
class PassedOverErrors {
 public:
  PassedOverErrors() : previous_(XSetErrorHandler(Ignore)) {}
  ~PassedOverErrors() { XSetErrorHandler(previous_); }
  PassedOverErrors(const PassedOverErrors&) = delete;
  PassedOverErrors& operator=(const PassedOverErrors&) = delete;

 private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  XErrorHandler previous_;
};

struct ChildList {
  Window* windows = nullptr;
  unsigned int count = 0;
  ~ChildList() {
    if (windows != nullptr) XFree(windows);
  }
};

bool Contains(const XWindowAttributes& window, ScreenPoint point) {
  const long right = static_cast<long>(window.x) + window.width + 2L * window.border_width;
  const long bottom = static_cast<long>(window.y) + window.height + 2L * window.border_width;
  return point.x >= window.x && point.y >= window.y && point.x < right && point.y < bottom;
}

bool CoversScreen(const XWindowAttributes& window, int width, int height) {
  const long right = static_cast<long>(window.x) + window.width + 2L * window.border_width;
  const long bottom = static_cast<long>(window.y) + window.height + 2L * window.border_width;
  return window.x <= 0 && window.y <= 0 && right >= width && bottom >= height;
}

bool OnScreen(const XWindowAttributes& window, int width, int height) {
  const long right = static_cast<long>(window.x) + window.width + 2L * window.border_width;
  const long bottom = static_cast<long>(window.y) + window.height + 2L * window.border_width;
  return right > 0 && bottom > 0 && window.x < width && window.y < height;
}

// Whether the window stack shows a locker's window: on top at point, an
// override-redirect window that covers the screen (i3lock, xscreensaver),
// or, at the point or above the window there, an override-redirect window
// that only takes input and lies on the screen (xtrlock's, of one pixel).
// A menu draws, so its window takes output too, and covers no screen; the
// input-only window a toolkit keeps for its menus' grab lies off the screen.
// The root's children come bottom first.
bool LockerWindowOnTop(Display* display, int screen, ScreenPoint point) {
  const PassedOverErrors passed_over;
  Window root_return = None, parent = None;
  ChildList children;
  if (XQueryTree(display, RootWindow(display, screen), &root_return, &parent, &children.windows, &children.count) ==
      0) {
    return false;
  }
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  for (unsigned int i = children.count; i-- > 0;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children.windows[i], &attributes) == 0) continue;  // gone meanwhile
    if (attributes.map_state != IsViewable || attributes.override_redirect == False) {
      if (attributes.map_state == IsViewable && Contains(attributes, point)) return false;
      continue;
    }
    if (attributes.c_class == InputOnly && OnScreen(attributes, width, height)) return true;
    if (Contains(attributes, point)) return CoversScreen(attributes, width, height);
  }
  return false;
}

// Whether another client holds the pointer: a test grab is refused. One
// that succeeds is released and sent at once, so that no other program
// finds the pointer taken.
bool PointerHeldByAnother(Display* display, int screen) {
  const int result = XGrabPointer(display, RootWindow(display, screen), False, 0, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
  if (result == GrabSuccess) {
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
    return false;
  }
  return result == AlreadyGrabbed || result == GrabFrozen;
}

}  // namespace

bool ScreenLockerHolds(Display* display, std::optional<ScreenPoint> point) {
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  // A window that covers the screen covers every point: without a click
  // point, the middle of the screen will do. A click point lands where the
  // system keeps the pointer, on the screen.
  const ScreenPoint at = point ? ClampToScreen(*point, width, height) : ScreenPoint{width / 2, height / 2};
  return LockerWindowOnTop(display, screen, at) && PointerHeldByAnother(display, screen);
}

}  // namespace tunzo
