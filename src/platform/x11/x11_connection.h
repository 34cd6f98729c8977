// The program's one connection to the X server.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace tunzo {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// Opens the display named by $DISPLAY; null when there is none.
DisplayConnection OpenDisplayConnection();

}  // namespace tunzo
