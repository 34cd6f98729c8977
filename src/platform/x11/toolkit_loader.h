// Finds and loads the toolkit module, once, on first need.
#pragma once

#include <X11/Xlib.h>

#include "platform/fltk/toolkit_module.h"

namespace tunzo {

// The started toolkit. The module is looked up in the program's private
// folder of the installed tree, then beside the program (the build tree),
// always by an absolute path from the program's own file; never relative to
// the current directory.
// When it is missing or unusable the program says so on standard error and
// exits with code 1: without it no window or box can be shown.
Toolkit& LoadToolkit(Display* display);

}  // namespace tunzo
