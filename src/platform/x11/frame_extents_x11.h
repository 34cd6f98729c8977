// The window manager's frame around a top-level window.
#pragma once

#include <X11/Xlib.h>

namespace tunzo {

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Whether a window manager runs that says it answers the question below
// (_NET_SUPPORTED lists _NET_REQUEST_FRAME_EXTENTS). One round trip.
bool WindowManagerAnswersFrameRequests(Display* display);

// Asks the running window manager what frame it would put around window,
// before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), waiting up to
// half a second, and tells whether it answered. extents is zero where it
// does not answer.
bool RequestFrameExtents(Display* display, Window window, FrameExtents& extents);

// The atoms it names, for asking with the program's other first questions.
inline constexpr const char* kFrameExtentsAtomNames[3] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                                           "_NET_FRAME_EXTENTS"};

}  // namespace tunzo
