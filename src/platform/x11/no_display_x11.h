// What the program says on standard error when it cannot use an X server:
// none to reach, or one without the extension the pointer needs.
#pragma once

#include <string>
#include <string_view>

namespace tunzo {

// The line (with its line feed) for a failed XOpenDisplay, from $DISPLAY and
// $WAYLAND_DISPLAY: a Wayland session with no X display gets told what is
// missing (XWayland) and what to do about it.
// program names the program that says it.
std::string NoDisplayMessage(std::string_view program = "tunzo");

// The line (with its line feed) for a display that offers no XTEST
// extension, which every pointer move and click goes through.
std::string NoXTestMessage(std::string_view display_name);

}  // namespace tunzo
