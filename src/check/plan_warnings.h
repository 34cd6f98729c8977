// What in a plan would let the run go on, but probably not as meant.
#pragma once

#include <vector>

#include "check/plan.h"

namespace tunzo {

// Waits longer than this are probably a slip.
inline constexpr std::int32_t kLongWaitMs = 10 * 60 * 1000;

// The warnings for a plan, in line order, the file's own last.
std::vector<PlanWarning> PlanWarnings(const Plan& plan);

// The role of a line of the script (1-based; lines beyond the last step have none).
std::optional<Step> RoleOfLine(int line);

}  // namespace tunzo
