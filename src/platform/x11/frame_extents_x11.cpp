#include "platform/x11/frame_extents_x11.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace tunzo {
namespace {

// The window manager's answer normally comes within milliseconds; this only
// bounds the wait for one that announced the request but never answers.
constexpr std::chrono::milliseconds kAnswerTimeout{500};

bool WindowManagerSupports(Display* display, Atom supported_list, Atom feature) {
  const Window root = DefaultRootWindow(display);
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  bool supported = false;
  if (XGetWindowProperty(display, root, supported_list, 0, 4096, False,
                         XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !supported; ++i) supported = atoms[i] == feature;
  }
  if (data != nullptr) XFree(data);
  return supported;
}

bool ReadFrameExtents(Display* display, Window window, Atom property, FrameExtents& extents) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    extents = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
               static_cast<int>(values[3])};
    found = true;
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool WaitForPropertyChange(Display* display, Window window, Atom property,
                           std::chrono::steady_clock::time_point deadline) {
  while (true) {
    XEvent event;
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) {
      if (event.xproperty.atom == property) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
    XEventsQueued(display, QueuedAfterReading);
  }
}

}  // namespace

bool WindowManagerAnswersFrameRequests(Display* display) {
  // Xlib keeps the names the program's start asked for: no round trip here.
  const std::vector<Atom> atoms = InternAtomNames(display, kFrameExtentsAtomNames);
  return WindowManagerSupports(display, atoms[0], atoms[1]);
}

bool RequestFrameExtents(Display* display, Window window, FrameExtents& extents) {
  extents = {};
  const std::vector<Atom> atoms = InternAtomNames(display, kFrameExtentsAtomNames);
  const Atom request = atoms[1];
  const Atom property = atoms[2];

  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);

  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &message);
  XFlush(display);
  return WaitForPropertyChange(display, window, property, std::chrono::steady_clock::now() + kAnswerTimeout) &&
         ReadFrameExtents(display, window, property, extents);
}

}  // namespace tunzo
