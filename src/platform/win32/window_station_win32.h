// Whether anyone can see what this process shows.
#pragma once

namespace tunzo::win32 {

// False when the process's window station is not visible: a scheduled task
// set to run whether or not a user is logged on, a service, or another
// start without an interactive desktop. A box shown there waits for ever.
// True when the system cannot say.
bool WindowStationVisible();

}  // namespace tunzo::win32
