// Tells whether some client holds the pointer grab of the X display.
//
//   grab_probe
//
// Prints "held" when a grab of the pointer is refused because another client
// holds it (a screen locker, an open menu), "free" when it succeeds (the
// grab is released at once). Exit code 0, or 2 without a display.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const int result = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XCloseDisplay(display);
  std::puts(result == GrabSuccess ? "free" : result == AlreadyGrabbed || result == GrabFrozen ? "held" : "other");
  return 0;
}
