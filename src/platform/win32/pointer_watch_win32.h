// The pointer on Windows, for the point finder: a low-level mouse hook sees
// every move and left-button press, and passes each one on, so the click
// still reaches the program under the pointer.
#pragma once

#include <memory>
#include <string>

#include "check/pointer_watch.h"

namespace tunzo::win32 {

// Watches on the calling thread, which must be the one that calls Next();
// Ctrl-C (or closing the console) ends the watch, also when pressed before
// it started. With escape, the Escape key is watched too (and passed on).
// Nothing from before the call is seen. Null with why_not set when the hook
// cannot be installed.
std::unique_ptr<PointerWatch> WatchPointerWin32(bool clicks, std::string& why_not, bool escape = false);

}  // namespace tunzo::win32
