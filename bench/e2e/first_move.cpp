// Measures how long a program takes from its start to its first pointer
// move, seen from outside by the X server's motion events.
//
//   first_move PROGRAM [ARGUMENT...]
//
// Covers the screen with an invisible input window, parks the pointer at
// (0, 0), starts the program, and prints the microseconds from just before
// the start to the first motion event. Exits with the program's exit code,
// or 3 when no move came within 30 seconds.
#include <X11/Xlib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>

extern char** environ;

namespace {

long long MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000LL + now.tv_nsec / 1000;
}

// Waits for the next event of the given type; false after the deadline.
bool WaitForEvent(Display* display, int type, long long deadline_micros, XEvent& event) {
  while (MonotonicMicros() < deadline_micros) {
    while (XPending(display)) {
      XNextEvent(display, &event);
      if (event.type == type) return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 10);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_move PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = PointerMotionMask | StructureNotifyMask;
  const Window window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                                      static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0, InputOnly,
                                      CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, window);
  XEvent event;
  if (!WaitForEvent(display, MapNotify, MonotonicMicros() + 5'000'000, event)) return 2;

  // Park the pointer, then forget the motion that caused.
  XWarpPointer(display, None, root, 0, 0, 0, 0, 0, 0);
  XSync(display, True);

  pid_t child;
  const long long start = MonotonicMicros();
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 2;
  const bool moved = WaitForEvent(display, MotionNotify, start + 30'000'000, event);
  const long long first_move = MonotonicMicros();
  int status = 0;
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  if (!moved) return 3;
  std::printf("%lld\n", first_move - start);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}
