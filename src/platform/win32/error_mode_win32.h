// The system's own error boxes, kept away from runs nobody watches.
#pragma once

namespace tunzo::win32 {

// Makes the system fail a call that meets a critical error (a drive with no
// disk in it, a drive not ready) or a file it cannot find instead of asking
// in a box of its own, which would stop the process until someone answers,
// TUNZO_NO_BOX or not. The caller sees the failure and reports it as its own
// error. Called first thing, before any file, folder or drive is touched.
// The programs a run starts inherit the mode, as every child process does.
void FailCriticalErrorsWithoutBoxes();

}  // namespace tunzo::win32
