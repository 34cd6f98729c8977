// The cost of the question a run asks before each click: can a click reach a
// program? Times ClickBarrierFinderX11::Find on the display in $DISPLAY,
// first on a bare desktop (the window stack read, nothing more), then under
// a full-screen override-redirect window of another connection (the stack
// read and the test grab, as under a click recorder or a locker's window
// with no grab).
//
//   barrier_check [CHECKS]
//
// Prints "bare MICROS" and "covered MICROS": the median of CHECKS checks
// (default 2000) in microseconds, each timed alone.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/x11/click_barrier_x11.h"

namespace {

double MedianMicros(tunzo::ClickBarrierFinderX11& finder, int checks) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(checks));
  for (int i = 0; i < checks; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (finder.Find(tunzo::ScreenPoint{100 + i % 400, 200})) {
      std::fprintf(stderr, "barrier_check: the display is locked\n");
      std::exit(1);
    }
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(samples.begin(), samples.begin() + checks / 2, samples.end());
  return samples[static_cast<std::size_t>(checks / 2)];
}

}  // namespace

int main(int argc, char** argv) {
  const int checks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  Display* display = XOpenDisplay(nullptr);
  Display* cover = XOpenDisplay(nullptr);
  if (display == nullptr || cover == nullptr) return 2;
  tunzo::ClickBarrierFinderX11 finder(display);
  std::printf("bare %.1f\n", MedianMicros(finder, checks));

  const int screen = DefaultScreen(cover);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window window = XCreateWindow(cover, RootWindow(cover, screen), 0, 0,
                                      static_cast<unsigned>(DisplayWidth(cover, screen)),
                                      static_cast<unsigned>(DisplayHeight(cover, screen)), 0, 0, InputOnly,
                                      CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(cover, window);
  XSync(cover, False);
  std::printf("covered %.1f\n", MedianMicros(finder, checks));
  XCloseDisplay(cover);
  XCloseDisplay(display);
  return 0;
}
