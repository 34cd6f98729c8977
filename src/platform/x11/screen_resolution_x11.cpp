#include "platform/x11/screen_resolution_x11.h"

#include <X11/Xresource.h>

#include <cstdlib>

#include "core/layout_scale.h"

namespace tunzo {
namespace {

int XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 0;
  char* type = nullptr;
  XrmValue value{};
  int dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    const double parsed = std::strtod(value.addr, nullptr);
    // Rounded to the nearest whole number by hand: the maths library's
    // rounding would cost every run one more shared library to load.
    if (parsed >= 24 && parsed <= 960) dpi = static_cast<int>(parsed + 0.5);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

int ScreenDpi(Display* display) {
  if (const int dpi = XftDpi(display)) return dpi;
  const int screen = DefaultScreen(display);
  return DotsPerInch(DisplayHeight(display, screen), DisplayHeightMM(display, screen));
}

}  // namespace tunzo
