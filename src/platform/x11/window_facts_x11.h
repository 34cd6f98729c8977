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
// machine. Nothing over the bare root window; a window that vanishes mid-way
// never ends the program (its facts are then empty). One round trip for the
// window at the point and one per level of the tree down to the client
// (one with no window manager, two under most), all of a level's questions
// asked at once. known_top_level: the top-level (or None) the server named
// at the point in an answer just read, when nothing has been sent since; it
// saves the first round trip.
std::optional<WindowFacts> ReadTopLevelWindowAt(Display* display, ScreenPoint point,
                                                 std::optional<Window> known_top_level = std::nullopt);

// The atoms a look names, for asking with the program's other first questions.
inline constexpr const char* kLookAtomNames[4] = {"WM_STATE", "UTF8_STRING", "_NET_WM_NAME", "_NET_WM_PID"};

}  // namespace tunzo
