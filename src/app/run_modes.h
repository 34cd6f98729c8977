// The program's start-up and its two run modes, the same on every platform.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "automation/run_observer.h"
#include "automation/script_steps.h"
#include "platform.h"

namespace tunzo {

// Creates the hidden main window, then: with "/O" as the first argument
// performs the script file once without ever showing the window; otherwise
// shows the window and runs the event loop until the user closes it.
// arguments: the command line's arguments after the program's name.
// Returns the process exit code: 0, or 1 after an unattended run that an
// error stopped (reported in the "Application Error" box first). An
// observer, when given, watches the unattended run, after the lock check.
int RunApplication(Shell& shell, Desktop& desktop, const std::vector<std::string>& arguments,
                   RunObserver* observer = nullptr);

// The kind an error is reported as: "EConvertError", "EInOutError", or
// "Exception" for errors that are not the tool's own (memory running out).
const char* ErrorKindName(const std::exception& error);

// True when the arguments ask for the unattended run: the first is exactly "/O".
bool IsUnattendedRun(const std::vector<std::string>& arguments);

// What the Linux command prints instead of running when its first argument
// is exactly "--help" or "--version", as Linux commands do. Any other first
// argument, a near miss such as "-h" or "--HELP" included, asks for nothing
// and keeps its meaning for the run modes. The Windows program never asks.
enum class InformationRequest { kNone, kUsage, kVersion };
InformationRequest RequestedInformation(const std::vector<std::string>& arguments);

}  // namespace tunzo
