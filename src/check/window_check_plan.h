// What a run's check of the windows would find, foreseen by the checker
// with the run's own decision and the window file beside the script.
#pragma once

#include <optional>

#include "check/check_probe.h"
#include "check/plan.h"

namespace tunzo {

// The window file beside plan.script_path, each click of the plan against
// the window under its point now, and the screen. Nothing when there is no
// window file. Never raises.
std::optional<PlanWindowCheck> CheckWindows(CheckProbe& probe, const Plan& plan);

// Where a window check stops a run before line 1 (a file it cannot use, a
// screen of another size), the error the plan's verdict names; nothing else.
std::optional<PlanError> WindowCheckStop(const PlanWindowCheck& check);

}  // namespace tunzo
