// The plan of a scripted run: what a run of the script would do, step by
// step, and where it would stop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/pointer_screen.h"

#include "automation/script_steps.h"
#include "check/check_probe.h"
#include "core/geometry.h"
#include "core/window_guard.h"
#include "core/window_record.h"

namespace tunzo {

// One line of the script, as the run reads it.
struct PlanLine {
  // At most this much of a line's text is kept for showing; length counts all of it.
  static constexpr std::size_t kShownLimit = 200;

  int number = 0;
  std::string text;  // the first kShownLimit bytes of the line's text
  std::size_t length = 0;
  bool past_end = false;            // the file ended before it: it reads as empty
  bool stray_carriage_return = false;  // a carriage return that ended no line was dropped
  bool cut_by_ctrl_z = false;
  bool skipped_text = false;        // the Ctrl-Z cut off more than a line end
  std::optional<std::int32_t> value;  // the line read as integer text, when it is
};

struct PlanLaunch {
  std::string command_line;  // the whole line, as the run starts it
  std::string folder;  // the folder the run tries to enter; empty: none
  std::optional<std::string> entered;  // where it leads, when it can be entered
  bool folder_from_argument = false;   // the folder's last separator lies past the program's name
  std::string directory;               // the current directory the program starts in
  std::optional<ProgramReport> program;  // nothing: nothing is started
};

struct PlanClick {
  ClientPoint client;
  ScreenPoint screen;  // client origin plus the client point
  ScreenPoint lands;   // where the pointer stays on the screen
};

struct PlanStep {
  Step role = Step::kWait;
  int first_line = 0;  // the step reads first_line, and the next one for a click
  bool failed = false;  // the run stops in this step
  std::int32_t waited_ms = 0;  // wait: how long the run blocks (0: no wait)
  PlanLaunch launch;
  PlanClick click;
};

struct PlanWarning {
  int line = 0;  // 0: the file as a whole
  std::string text;  // printable: the outside text in it is escaped already
};

struct PlanError {
  std::string kind;
  std::string message;
  int line = 0;  // 0: before any line (the file could not be opened, or no click could reach a program)
  // What kept the clicks from every program, when that stopped the run.
  std::optional<ClickBarrier> barrier;
};

// A click against its recorded window, as the window file and the screen
// stand now. The checker starts nothing, so a window that a launch of the
// run brings up is not there yet: a run would wait for it.
struct PlanWindowClick {
  int line = 0;  // the click's first line
  ScreenPoint screen;
  RecordedWindow recorded;
  std::optional<WindowFacts> now;
  WindowVerdict verdict = WindowVerdict::kMatch;
};

// What a run's check of the windows would find, where the window file is.
struct PlanWindowCheck {
  std::string path;
  bool switched_off = false;          // TUNZO_GUARD=0: a run clicks without the check
  std::optional<std::string> error;   // the file cannot be used: a run stops before line 1
  std::int32_t wait_seconds = 0;
  std::optional<ScreenFacts> recorded_screen;
  std::optional<ScreenFacts> screen_now;
  std::optional<std::string> screen_change;  // a run stops before line 1
  std::vector<PlanWindowClick> clicks;
};

struct Plan {
  std::string script_path;
  std::string display;  // where the run would click (CheckProbe::DisplayName)
  OriginReport origin;
  std::optional<ScreenRect> screen;
  std::vector<PlanLine> lines;  // the lines read, in order from line 1
  std::vector<PlanStep> steps;  // the steps performed, and the failing one last
  std::vector<PlanWarning> warnings;
  std::optional<PlanError> error;
  std::int64_t total_wait_ms = 0;
  int launches = 0;
  int clicks = 0;
  bool lines_beyond = false;  // the file goes on after the last line a run reads
  // Nothing where no window file is beside the script: a run clicks as it
  // always did.
  std::optional<PlanWindowCheck> window_check;
};

// The last line a step reads: its first, or the one after for a click.
inline int LastLine(const PlanStep& step) { return step.first_line + LinesOf(step.role) - 1; }

// The lines a step reads, as far as the run got to read them (a read that
// failed ends them early).
inline std::span<const PlanLine> StepLines(const Plan& plan, const PlanStep& step) {
  const auto first = static_cast<std::size_t>(step.first_line - 1);
  if (first >= plan.lines.size()) return {};
  const auto count = std::min(static_cast<std::size_t>(LinesOf(step.role)), plan.lines.size() - first);
  return std::span<const PlanLine>(plan.lines).subspan(first, count);
}

}  // namespace tunzo
