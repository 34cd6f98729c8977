// The plan as one JSON document, for scripts and CI.
#pragma once

#include <string>
#include <string_view>

#include "check/plan.h"

namespace tunzo {

std::string PlanJson(const Plan& plan);

// A JSON string for 8-bit text: valid UTF-8 passes as it is, control bytes
// and any other byte become \u00XX (the byte read as Latin-1).
std::string JsonString(std::string_view text);

}  // namespace tunzo
