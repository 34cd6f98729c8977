// The pointer on an X display, for the point finder: raw XInput2 events on
// the root window tell of every move and button press without grabbing
// anything, so each click still reaches the window under the pointer.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "check/pointer_watch.h"

namespace tunzo {

// A watch of display's pointer; null with why_not set when the server has no
// XInput2. Next() ends once stop_requested (set from a signal handler) is
// non-zero, checked at least every 50 ms; a pointer that moved without a
// raw event (warped by a program) is seen at that pace too. With escape,
// the Escape and Enter keys are watched too (Enter grabbed, kept from the
// focused window, where no other client holds it). Events from before the call are dropped,
// and the server has taken the watch when it returns: a press made after
// it is seen. One watch at a time: it stops watching when it ends.
std::unique_ptr<PointerWatch> WatchPointerX11(Display* display, bool clicks, const volatile int& stop_requested,
                                              std::string& why_not, bool escape = false);

}  // namespace tunzo
