// The steps of a scripted run, in order, and the lines each one reads. The
// run performs them; the checker walks the same run and names its rows by them.
#pragma once

#include <array>
#include <optional>
#include <string>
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

// The names of a kind of step, from which every text that names a step or
// its lines is made.
struct StepNames {
  Step step;
  int lines;                   // how many lines the step reads
  std::string_view stage;      // what a run is doing: "a wait"
  std::string_view record;     // the word of the trace and the plan: "wait"
  std::string_view role;       // its ordinal goes between "the " and this: "delay"
  // What a line holds is the step's role after these: "command line of ",
  // "X of " and "Y of " for a click's two lines.
  std::array<std::string_view, 2> line_of;
};

inline constexpr std::array<StepNames, 4> kStepNames{{
    {Step::kWait, 1, "a wait", "wait", "delay", {"", ""}},
    {Step::kTitle, 1, "the window title", "title", "window title", {"", ""}},
    {Step::kLaunch, 1, "a launch", "launch", "program", {"command line of ", ""}},
    {Step::kClick, 2, "a click", "click", "click", {"X of ", "Y of "}},
}};

// The names of a kind of step.
constexpr const StepNames& NamesOf(Step step) {
  for (const StepNames& names : kStepNames) {
    if (names.step == step) return names;
  }
  return kStepNames.front();
}

// How many lines a step reads.
constexpr int LinesOf(Step step) { return NamesOf(step).lines; }
// What a run is doing in the step, as its error reports say: "a wait".
constexpr std::string_view StageNameOf(Step step) { return NamesOf(step).stage; }
// The step's word in the trace's records and the checker's plan: "wait".
constexpr std::string_view RecordNameOf(Step step) { return NamesOf(step).record; }

// A step and the first line it reads (1-based).
struct StepAtLine {
  Step step;
  int first_line;
};

// The step that reads line (1-based); nothing for lines beyond the last step.
constexpr std::optional<StepAtLine> StepReadingLine(int line) {
  int first = 1;
  for (const Step step : kScriptSteps) {
    if (line >= first && line < first + LinesOf(step)) return StepAtLine{step, first};
    first += LinesOf(step);
  }
  return std::nullopt;
}

// The first lines of the count steps of a kind, in order (count must be
// their number: a wrong one does not compile).
template <Step kind, std::size_t count>
constexpr std::array<int, count> FirstLinesOf() {
  std::array<int, count> lines{};
  std::size_t found = 0;
  int first = 1;
  for (const Step step : kScriptSteps) {
    if (step == kind) lines.at(found++) = first;
    first += LinesOf(step);
  }
  if (found != count) throw "the count is not the number of such steps";
  return lines;
}

// The number of lines the whole run reads (17).
constexpr int ScriptLineCount() {
  int count = 0;
  for (const Step step : kScriptSteps) count += LinesOf(step);
  return count;
}

// What a line holds, as a report names it: "the second delay", "the window
// title", "command line of the first program", "X of the first click",
// "Y of the fourth click". Empty for lines the run never reads.
std::string LineRole(int line);

// The step that reads a line, as a report names the step: "the second
// click", "the first delay", "the window title", "the first program". Empty
// for lines the run never reads.
std::string StepRole(int line);

// Where a run has got to, kept up to date as it goes so that the printed
// copy of its error report can say where the error arose.
struct ScriptPlace {
  // The current directory when the run started, where the script file is
  // looked up; empty when the system could not name it.
  std::string folder;
  // Whether the script file was opened.
  bool opened = false;
  // The line being read or converted (1-based); 0 before the first.
  int line = 0;
};

}  // namespace tunzo
