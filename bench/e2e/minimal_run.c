/* The floor of an unattended run: the least a program can do for the same
 * work with Xlib and XTest. It starts `true` twice (without waiting for it),
 * and moves the pointer to four points and clicks there, as a zero-delay
 * run of the benchmark script does; no script, no window, no error handling.
 *
 *   minimal_run X1 Y1 X2 Y2 X3 Y3 X4 Y4   (screen points)
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <spawn.h>
#include <stdlib.h>

extern char** environ;

static void Launch(void) {
  char* argv[] = {"true", NULL};
  pid_t child;
  posix_spawnp(&child, "true", NULL, NULL, argv, environ);
}

static void MoveAndClick(Display* display, int x, int y) {
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

int main(int argc, char** argv) {
  if (argc != 9) return 2;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  Launch();
  MoveAndClick(display, atoi(argv[1]), atoi(argv[2]));
  MoveAndClick(display, atoi(argv[3]), atoi(argv[4]));
  Launch();
  MoveAndClick(display, atoi(argv[5]), atoi(argv[6]));
  MoveAndClick(display, atoi(argv[7]), atoi(argv[8]));
  XCloseDisplay(display);
  return 0;
}
