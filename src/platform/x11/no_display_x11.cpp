#include "platform/x11/no_display_x11.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace tunzo {
namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayMessage(std::string_view program) {
  std::string message(program);
  message.append(": cannot open the X display \"").append(XDisplayName(nullptr)).append("\"");
  if (IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY")) {
    // The pointer and the window go through X, so a Wayland session helps
    // only through its X server.
    message += "; this Wayland session (WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")) +
               ") offers no X server. Tunzo needs XWayland: enable it in the desktop's settings or"
               " start it, then set DISPLAY to its display (for instance DISPLAY=:0).\n";
  } else {
    message += "; set DISPLAY to a running X server.\n";
  }
  return message;
}

}  // namespace tunzo
