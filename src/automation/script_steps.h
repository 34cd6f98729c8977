// The steps of a scripted run, in order, and the lines each one reads. The
// run performs them; the checker walks the same run and names its rows by them.
#pragma once

#include <array>
#include <string_view>

namespace tunzo {

// The script file a run opens, in the current directory.
inline constexpr std::string_view kScriptFileName = "TUNZO2.CFG";

// The roles of the script's lines; a click takes two lines (X, then Y).
enum class Step { kWait, kTitle, kLaunch, kClick };

inline constexpr std::array kScriptSteps{
    Step::kWait,  Step::kTitle, Step::kLaunch, Step::kWait, Step::kClick, Step::kWait,
    Step::kClick, Step::kWait,  Step::kLaunch, Step::kWait, Step::kClick, Step::kWait,
    Step::kClick,
};

// How many lines a step reads.
constexpr int LinesOf(Step step) { return step == Step::kClick ? 2 : 1; }

// The number of lines the whole run reads (17).
constexpr int ScriptLineCount() {
  int count = 0;
  for (const Step step : kScriptSteps) count += LinesOf(step);
  return count;
}

}  // namespace tunzo
