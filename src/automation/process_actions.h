// The launch and wait steps of a scripted run.
#pragma once

#include <cstdint>

#include "automation/run_observer.h"
#include "core/launch_folder.h"

#include "platform.h"

namespace tunzo {

// Enters the command line's folder (a failure leaves the current directory
// unchanged, and it is never restored), then starts the command line. An
// empty command line starts nothing, nor does one too long for any system.
// Returns what was started, or why nothing was.
LaunchDone Launch(Desktop& desktop, const LaunchLine& command_line);

// Waits the delay in milliseconds. A negative delay does not wait at all.
// Returns the delay asked for and the time the wait took.
WaitDone Wait(Desktop& desktop, std::int32_t milliseconds);

}  // namespace tunzo
