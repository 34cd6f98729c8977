// The screen the pointer moves on, as the X server says: the one place the
// run, the checker and the trace read it from.
#pragma once

#include <X11/Xlib.h>

#include "core/pointer_screen.h"

namespace tunzo {

// The default screen's size, read afresh, from (0, 0).
ScreenRect ReadPointerScreen(Display* display);

}  // namespace tunzo
