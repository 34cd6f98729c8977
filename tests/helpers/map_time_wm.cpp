// The smallest window manager that reads a window's frame hints the moment
// it is asked to map it, and never again, as some window managers do. For
// each map request it prints the window's _MOTIF_WM_HINTS as they are then
// (flags, functions, decorations in hexadecimal, or "none"), maps the window
// unframed, and grants every move and resize asked for.
//
//   map_time_wm        (prints "ready" once it manages the screen)
#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool another_manager = false;

int NoteAnotherManager(Display*, XErrorEvent*) {
  another_manager = true;
  return 0;
}

void PrintMotifHints(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 5, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && format == 32 && count >= 3) {
    const auto* hints = reinterpret_cast<const long*>(data);
    std::printf("map 0x%lx motif %lx %lx %lx\n", window, hints[0], hints[1], hints[2]);
  } else {
    std::printf("map 0x%lx motif none\n", window);
  }
  if (data != nullptr) XFree(data);
  std::fflush(stdout);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSetErrorHandler(NoteAnotherManager);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  if (another_manager) {
    std::fprintf(stderr, "map_time_wm: another window manager runs\n");
    return 2;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (true) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      PrintMotifHints(display, event.xmaprequest.window);
      XMapWindow(display, event.xmaprequest.window);
    } else if (event.type == ConfigureRequest) {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                             request.above, request.detail};
      XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
    }
    XFlush(display);
  }
}
