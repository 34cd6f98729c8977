// --schedule and --unschedule on Windows: a task of the Task Scheduler.
#pragma once

#include <string_view>

#include "check/check_command.h"

namespace tunzo::win32 {

// Returns the exit code: 0 done, 1 refused or failed.
int ScheduleTask(CheckPlatform& platform, std::string_view program, const CheckOptions& options);

}  // namespace tunzo::win32
