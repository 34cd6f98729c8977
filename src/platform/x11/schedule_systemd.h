// --schedule and --unschedule on Linux: a systemd user service and timer.
#pragma once

#include <string_view>

#include "check/check_command.h"

namespace tunzo {

// Writes (or with --unschedule removes) the current directory's service and
// timer in the user's systemd folder, checks them with systemd-analyze when
// it is installed, and enables (disables) the timer when a user service
// manager answers. Returns the exit code of RunSchedule.
int ScheduleSystemd(CheckPlatform& platform, std::string_view program, const CheckOptions& options);

}  // namespace tunzo
