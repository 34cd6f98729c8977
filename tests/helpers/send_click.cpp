// Clicks the left button on a point of a window by sending it the press and
// the release as events (XSendEvent), for the Wayland test bed: there XTest
// input goes to the compositor, not to the X window under the pointer.
//
//   send_click WINDOW_ID X Y      (X, Y relative to the window)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: send_click WINDOW_ID X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XEvent event{};
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.x = std::atoi(argv[2]);
  event.xbutton.y = std::atoi(argv[3]);
  Window child;
  XTranslateCoordinates(display, window, event.xbutton.root, event.xbutton.x, event.xbutton.y,
                        &event.xbutton.x_root, &event.xbutton.y_root, &child);
  event.xbutton.same_screen = True;
  event.xbutton.button = Button1;
  event.xbutton.time = CurrentTime;
  event.type = ButtonPress;
  XSendEvent(display, window, True, ButtonPressMask, &event);
  event.type = ButtonRelease;
  event.xbutton.state = Button1Mask;
  XSendEvent(display, window, True, ButtonReleaseMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
