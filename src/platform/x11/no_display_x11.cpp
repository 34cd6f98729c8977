#include "platform/x11/no_display_x11.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "core/printable_text.h"

namespace tunzo {
namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayMessage(std::string_view program) {
  std::string message(program);
  message.append(": cannot open the X display \"").append(PrintableText(XDisplayName(nullptr))).append("\"");
  if (IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY")) {
    // The pointer and the window go through X, so a Wayland session helps
    // only through its X server.
    message += "; this Wayland session (WAYLAND_DISPLAY=" + PrintableText(std::getenv("WAYLAND_DISPLAY")) +
               ") offers no X server. Tunzo needs XWayland: enable it in the desktop's settings or"
               " start it, then set DISPLAY to its display (for instance DISPLAY=:0).\n";
  } else {
    message += "; set DISPLAY to a running X server.\n";
  }
  return message;
}

std::string NoXTestMessage(std::string_view display_name) {
  return "tunzo: the X display \"" + PrintableText(display_name) +
         "\" offers no XTEST extension, through which Tunzo moves the pointer and clicks; nothing was done."
         " Use an X server that offers it (most do; some remote and nested ones leave it out or are started"
         " without it).\n";
}

}  // namespace tunzo
