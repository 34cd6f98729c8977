// The plan as text for a person at a terminal, one row per step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/plan.h"

namespace tunzo {

std::string PlanText(const Plan& plan);

// What keeps clicks from every program, as the JSON plan names it:
// "locked", "hidden", "other desktop", "disconnected", "input refused".
const char* BarrierName(ClickBarrier barrier);

// "wait", "title", "launch", "click".
std::string_view RoleName(Step role);

// Quoted (core/printable_text.h), cut after kShownProgramLimit bytes with the length said: a
// program or command line of megabytes stays one readable line.
std::string QuotedShown(std::string_view text);
// An argument vector exactly: each argument Quoted, ["/bin/sh", "-c",
// "echo \"hi\""]. An argument longer than kShownProgramLimit bytes is cut
// there, its length said.
std::string ArgumentList(const std::vector<std::string>& arguments);
// A launch that cannot start: "\"/opt/app/run\" cannot start (reason)",
// the program QuotedShown.
std::string CannotStartText(const ProgramReport& program);
// "(x, y)"
std::string PointText(ScreenPoint point);
std::string PointText(ClientPoint point);
// "500 ms", "2.5 s", "12 min 30 s".
std::string DurationText(std::int64_t milliseconds);

}  // namespace tunzo
