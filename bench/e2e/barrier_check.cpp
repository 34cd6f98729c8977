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
// (default 2000) in microseconds, each timed alone. Then, on a desktop of 50
// more top-level windows (small ones in a corner, away from the click
// points), "fifty MEDIAN P10 P90" for the check and "fifty_one_by_one MEDIAN
// P10 P90" for the stack read as it was before the questions went out
// together (the tree, then each window's attributes in a round trip of its
// own, top first), the two taking turns check after check.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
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

struct Spread {
  double median, p10, p90;
};

Spread SpreadOf(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double share) { return samples[static_cast<std::size_t>(share * (samples.size() - 1))]; };
  return {at(0.5), at(0.1), at(0.9)};
}

// The earlier reading: one round trip for each window's attributes, from
// the top of the stack until a viewable window holds the point.
bool ReadOneByOne(Display* display, int x, int y) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    found = attributes.map_state == IsViewable && x >= attributes.x && y >= attributes.y &&
            x < attributes.x + attributes.width && y < attributes.y + attributes.height;
  }
  if (children != nullptr) XFree(children);
  return found;
}

template <typename Check>
double Micros(Check check) {
  const auto start = std::chrono::steady_clock::now();
  check();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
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
  XDestroyWindow(cover, window);

  // Fifty more top-level windows, ordinary ones, none at the click points.
  XSetWindowAttributes plain{};
  for (int i = 0; i < 50; ++i) {
    const Window small = XCreateWindow(cover, RootWindow(cover, screen), 1200 + i % 5 * 10, 950 + i / 5 * 5, 8, 4, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, 0, &plain);
    XMapWindow(cover, small);
  }
  XSync(cover, False);
  std::vector<double> together, one_by_one;
  for (int i = 0; i < checks; ++i) {
    const int x = 100 + i % 400;
    together.push_back(Micros([&] { (void)finder.Find(tunzo::ScreenPoint{x, 200}); }));
    one_by_one.push_back(Micros([&] { (void)ReadOneByOne(display, x, 200); }));
  }
  const Spread fifty = SpreadOf(std::move(together));
  const Spread before = SpreadOf(std::move(one_by_one));
  std::printf("fifty %.1f %.1f %.1f\n", fifty.median, fifty.p10, fifty.p90);
  std::printf("fifty_one_by_one %.1f %.1f %.1f\n", before.median, before.p10, before.p90);
  XCloseDisplay(cover);
  XCloseDisplay(display);
  return 0;
}
