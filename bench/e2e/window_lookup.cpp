// The cost of the window check's one look before a click: the top-level
// window under the point, with its class, title and program. Times
// ReadTopLevelWindowAt on the display in $DISPLAY, first over the bare root
// (nothing there), then over a window of another connection named as an
// application names its own (WM_CLASS, WM_NAME, _NET_WM_PID of this
// process and this machine, so its program is read from /proc as well).
//
//   window_lookup [LOOKS]
//
// Prints "bare MICROS" and "window MICROS": the median of LOOKS looks
// (default 2000) in microseconds, each timed alone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/x11/window_facts_x11.h"

namespace {

double MedianMicros(Display* display, int looks, bool expect_window) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(looks));
  for (int i = 0; i < looks; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto facts = tunzo::ReadTopLevelWindowAt(display, tunzo::ScreenPoint{100 + i % 400, 200});
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (facts.has_value() != expect_window || (facts && facts->program.empty())) {
      std::fprintf(stderr, "window_lookup: not the window expected under the point\n");
      std::exit(1);
    }
  }
  std::nth_element(samples.begin(), samples.begin() + looks / 2, samples.end());
  return samples[static_cast<std::size_t>(looks / 2)];
}

}  // namespace

int main(int argc, char** argv) {
  const int looks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  Display* display = XOpenDisplay(nullptr);
  Display* other = XOpenDisplay(nullptr);
  if (display == nullptr || other == nullptr) return 2;
  std::printf("bare %.1f\n", MedianMicros(display, looks, false));

  const int screen = DefaultScreen(other);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window = XCreateWindow(other, RootWindow(other, screen), 0, 0, 800, 600, 0, 0, InputOnly,
                                      CopyFromParent, CWOverrideRedirect, &attributes);
  char name[] = "window_lookup", class_name[] = "WindowLookup";
  XClassHint hint{name, class_name};
  XSetClassHint(other, window, &hint);
  XStoreName(other, window, "Window lookup");
  const long pid = getpid();
  XChangeProperty(other, window, XInternAtom(other, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  XChangeProperty(other, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::char_traits<char>::length(host)));
  XMapRaised(other, window);
  XSync(other, False);
  std::printf("window %.1f\n", MedianMicros(display, looks, true));
  XCloseDisplay(other);
  XCloseDisplay(display);
  return 0;
}
