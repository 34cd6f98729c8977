// The program's icon for its windows: a pointer arrow over a target.
#pragma once

namespace tunzo {

// Makes the icon the default of every window the program shows (the
// window manager's title bar and task lists use it).
void InstallWindowIcon();

}  // namespace tunzo
