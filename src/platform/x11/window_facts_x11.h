// Which top-level window is under a screen point, read from the X server.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "core/click_barrier.h"
#include "core/geometry.h"

namespace tunzo {

// The top-level window under a point of the default screen (screen pixels),
// named by its client: the window below the frame that carries WM_STATE, as
// the window manager manages it, or the top-level itself where no manager
// runs. Its WM_CLASS class, its title (_NET_WM_NAME, else WM_NAME) and
// _NET_WM_PID; the program only when the window says it runs on this
// machine. Nothing over the bare root window, or when the window went away
// while it was read: a window that vanishes mid-way never ends the program.
std::optional<WindowFacts> ReadTopLevelWindowAt(Display* display, ScreenPoint point);

}  // namespace tunzo
