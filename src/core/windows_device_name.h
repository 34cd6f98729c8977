// Names that Windows takes for a device, not a file, in any folder.
#pragma once

#include <string_view>

namespace tunzo {

// Whether Windows opens path as a device: a path in the device namespace
// (\\.\COM1, \\.\PhysicalDrive0), or one whose last component, before its
// first dot (or colon) and without the blanks that end it, is CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, CONIN$ or CONOUT$, in any case and in any
// folder: C:\jobs\con.txt is the console. Opening one to look at it can wait
// on the console or on a port for ever; the answer comes from the text
// alone, before any file is looked at.
bool IsWindowsDeviceName(std::string_view path);

}  // namespace tunzo
