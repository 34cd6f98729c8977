// Message boxes that stay within the screen's work area.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

// MessageBoxA with the same arguments and result. A box the system lays out
// larger than the work area of its monitor (a line of 1,500 characters with
// no blank in it, a text of 20,000) is fitted into it before it shows: its
// text is shown wrapped at the box's width, long words broken at the edge,
// and scrolls where it is taller than the work area leaves; the button stays
// below it, on the screen. The box's own text control keeps the exact text,
// hidden; a read-only view in its place shows the lines.
int MessageBoxWithinWorkArea(HWND owner, const std::string& text, const char* caption, UINT type);

}  // namespace tunzo::win32
