// A stand-in for a remote-desktop viewer in full-screen mode, for the
// end-to-end tests: an override-redirect window of the class "Vncviewer"
// over the whole screen that holds the pointer and keyboard grabs, as such
// a viewer's does, and takes the clicks a remote program would get.
//
//   fullscreen_viewer LOG
//
// Writes to LOG "ready" once it holds the grabs, then "up X Y" (screen
// pixels) for each release of the left button. Ends when killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fullscreen_viewer LOG\n");
    return 2;
  }
  FILE* log = std::fopen(argv[1], "w");
  Display* display = XOpenDisplay(nullptr);
  if (log == nullptr || display == nullptr) return 2;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask | ExposureMask;
  attributes.background_pixel = BlackPixel(display, screen);
  const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                      static_cast<unsigned>(DisplayWidth(display, screen)),
                                      static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixel,
                                      &attributes);
  char res_name[] = "vncviewer";
  char res_class[] = "Vncviewer";
  XClassHint class_hint{res_name, res_class};
  XSetClassHint(display, window, &class_hint);
  XMapRaised(display, window);
  XSync(display, False);
  // The window may not be viewable the moment it is mapped: the grabs are
  // asked for until they are had.
  while (XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                      None, None, CurrentTime) != GrabSuccess ||
         XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
    XSync(display, False);
  }
  std::fprintf(log, "ready\n");
  std::fflush(log);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ButtonRelease && event.xbutton.button == Button1) {
      std::fprintf(log, "up %d %d\n", event.xbutton.x_root, event.xbutton.y_root);
      std::fflush(log);
    }
  }
}
