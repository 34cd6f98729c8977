#include "platform/x11/pointer_screen_x11.h"

namespace tunzo {

PointerScreen ReadPointerScreen(Display* display) {
  const int screen = DefaultScreen(display);
  return PointerScreen{DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

}  // namespace tunzo
