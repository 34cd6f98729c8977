// What the trace's first record says of where a Windows run is.
#pragma once

#include <string>

namespace tunzo::win32 {

// The window station and desktop the program runs on ("WinSta0\Default"),
// for the trace's first record.
std::string DesktopName();

}  // namespace tunzo::win32
