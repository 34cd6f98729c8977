// The resolution the X server asks programs to draw at.
#pragma once

#include <X11/Xlib.h>

namespace tunzo {

// Pixels per inch: the Xft.dpi resource where the desktop sets one (that is
// what desktops change for scaling), else the screen's size in millimetres.
int ScreenDpi(Display* display);

}  // namespace tunzo
