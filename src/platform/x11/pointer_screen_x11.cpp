#include "platform/x11/pointer_screen_x11.h"

namespace tunzo {

ScreenRect ReadPointerScreen(Display* display) {
  const int screen = DefaultScreen(display);
  return ScreenRect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

}  // namespace tunzo
