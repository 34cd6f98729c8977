// The plan as text for a person at a terminal, one row per step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/plan.h"

namespace tunzo {

std::string PlanText(const Plan& plan);

// "wait", "title", "launch", "click".
const char* RoleName(Step role);

// Text between double quotes, made printable (control bytes and bytes that
// are not UTF-8 shown as \xNN).
std::string Quoted(std::string_view text);
// "(x, y)"
std::string PointText(ScreenPoint point);
std::string PointText(ClientPoint point);
// "500 ms", "2.5 s", "12 min 30 s".
std::string DurationText(std::int64_t milliseconds);

}  // namespace tunzo
