// The screen the pointer moves on, as Windows says: the one place the run,
// the checker and the trace read it from.
#pragma once

#include "core/pointer_screen.h"

namespace tunzo::win32 {

// The virtual screen (every monitor), read afresh: a monitor may come or go
// during a run.
ScreenRect ReadPointerScreen();

}  // namespace tunzo::win32
