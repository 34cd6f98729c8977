// What Windows says about the desktop this process's clicks go to: facts
// only, each read afresh; core/windows_desktop_state decides what they mean.
#pragma once

#include "core/windows_desktop_state.h"

namespace tunzo::win32 {

// The window station's visibility, whether the session is connected and
// whether this thread's desktop is the input desktop. A fact the system
// will not give is left unset. The first call loads wtsapi32 (from the
// system folder only) for the session's state and keeps it loaded.
WindowsDesktopFacts ReadDesktopFacts();

}  // namespace tunzo::win32
