// Moves the pointer with a core-protocol warp, the way the program moved it
// before it used XTest motion, for the Wayland test bed to show what such a
// warp reaches.
//
//   warp_pointer X Y
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: warp_pointer X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, std::atoi(argv[1]), std::atoi(argv[2]));
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
