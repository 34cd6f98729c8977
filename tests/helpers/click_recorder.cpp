// A click-recording X client for the end-to-end tests.
//
//   click_recorder LOG [CLICKS [COLOUR]]
//
// Covers the whole screen with an invisible input window (or, given COLOUR
// as a 24-bit 0xRRGGBB pixel, a window painted in it) and writes to LOG,
// one line each: "cwd PATH" (the folder it was started in), "ready" once it
// receives clicks, then "down X Y MICROS" and "up X Y MICROS" for every left
// button press and release, in screen pixels, with a monotonic timestamp,
// and "mark" for every middle-button press (which tests send to mark a point
// in the log).
// Ends after CLICKS releases (default 4), or after 60 seconds.
// The window is named as an application's is: WM_CLASS "click_recorder",
// "ClickRecorder", the title "Click recorder", its process id and machine.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000LL + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: click_recorder LOG [CLICKS]\n");
    return 2;
  }
  const int clicks_wanted = argc > 2 ? std::atoi(argv[2]) : 4;
  const bool painted = argc > 3;
  const unsigned long colour = painted ? std::strtoul(argv[3], nullptr, 16) : 0;
  FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  char cwd[4096];
  std::fprintf(log, "cwd %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
  std::fflush(log);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // no window manager moves or frames it
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
  attributes.background_pixel = colour;
  const Window window = XCreateWindow(
      display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
      static_cast<unsigned>(DisplayHeight(display, screen)), 0, painted ? CopyFromParent : 0,
      painted ? InputOutput : InputOnly, CopyFromParent,
      CWOverrideRedirect | CWEventMask | (painted ? CWBackPixel : 0UL), &attributes);
  char res_name[] = "click_recorder";
  char res_class[] = "ClickRecorder";
  XClassHint class_hint{res_name, res_class};
  char title[] = "Click recorder";
  char* title_list[] = {title};
  XTextProperty title_property{};
  XStringListToTextProperty(title_list, 1, &title_property);
  // Also sets WM_CLIENT_MACHINE, which makes the process id meaningful.
  XSetWMProperties(display, window, &title_property, nullptr, argv, argc, nullptr, nullptr, &class_hint);
  XFree(title_property.value);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapRaised(display, window);
  XSync(display, False);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int releases = 0;
  bool ready = false;
  while (releases < clicks_wanted && std::chrono::steady_clock::now() < deadline) {
    if (!XPending(display)) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !ready) {
      ready = true;
      std::fprintf(log, "ready\n");
    } else if ((event.type == ButtonPress || event.type == ButtonRelease) && event.xbutton.button == Button1) {
      const bool press = event.type == ButtonPress;
      std::fprintf(log, "%s %d %d %lld\n", press ? "down" : "up", event.xbutton.x_root, event.xbutton.y_root,
                   MonotonicMicros());
      if (!press) ++releases;
    } else if (event.type == ButtonPress && event.xbutton.button == Button2) {
      std::fprintf(log, "mark\n");
    }
    std::fflush(log);
  }
  std::fclose(log);
  XCloseDisplay(display);
  return releases == clicks_wanted ? 0 : 1;
}
