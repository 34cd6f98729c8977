// The check before a click: whether the top-level window under the point is
// the one recorded there, how long to wait for it, and the texts that say
// why a click was not made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/click_barrier.h"
#include "core/geometry.h"
#include "core/screen_facts.h"
#include "core/window_record.h"

namespace tunzo {

// What the window under a click point is, against the recording.
enum class WindowVerdict {
  kMatch,           // the recorded window (or the desktop, as recorded)
  kOtherWindow,     // a window of another class or program
  kNoWindow,        // a window was recorded; the bare desktop is there
  kOverDesktop,     // the desktop was recorded; a window is there now
  kElevated,        // a program with higher rights than the run's: the system drops the click
};

// How this platform compares what it reads.
struct WindowRules {
  // Program files are named without regard to case (Windows).
  bool program_case_insensitive = false;
  // The run's own integrity level, where it can be read; a window of a
  // higher one takes no clicks from the run.
  std::optional<std::uint32_t> own_integrity_level;
};

// Class and program decide (each where it was recorded); the title never.
// A window of a higher integrity level than the run's is kElevated whether
// or not it is the recorded one: the click would not reach it either way.
WindowVerdict JudgeWindow(const RecordedWindow& recorded, const std::optional<WindowFacts>& now,
                          const WindowRules& rules);

// How often a click that is not yet on its window looks again.
inline constexpr std::int32_t kWindowLookIntervalMs = 100;

struct WindowWait {
  WindowVerdict verdict = WindowVerdict::kMatch;
  std::optional<WindowFacts> seen;  // what was under the point at the last look
  std::int32_t waited_ms = 0;       // slept while looking, 0 when it matched at once
};

// Looks at once and, while the window is not the recorded one, sleeps
// kWindowLookIntervalMs and looks again, until it matches or bound_ms have
// been slept. An elevated window ends the wait at once: waiting cannot
// make the system pass the click on. look reads the window under the point;
// sleep is the run's own wait.
WindowWait AwaitRecordedWindow(const RecordedWindow& recorded,
                               const std::function<std::optional<WindowFacts>()>& look,
                               const std::function<void(std::int32_t)>& sleep, std::int32_t bound_ms,
                               const WindowRules& rules);

// "1280 x 1024 at 96 dpi" against the recording: nothing when the run's
// screen is the recorded one, else the message that stops the run before
// line 1, naming both. Monitors are compared where both name them.
std::optional<std::string> ScreenChangeMessage(const ScreenFacts& recorded, const ScreenFacts& now);

// A launch of this run that could not start.
struct FailedLaunch {
  int line = 0;
  std::string program;
  std::string reason;
};

// Everything the report of a refused click names.
struct RefusedClick {
  int line = 0;           // the click's first line (its X)
  std::string role;       // "the first click"
  ClientPoint client;
  ScreenPoint screen;
  RecordedWindow recorded;
  WindowWait wait;
  std::vector<FailedLaunch> failed_launches;
};

// The report's message: the line and role, the point, what was there and
// what was recorded, how long the run waited, and the launches of this run
// that could not start. Outside text (titles, classes, programs) is escaped.
std::string RefusedClickMessage(const RefusedClick& refused);

// A window as the reports name it: "\"Title\" (class X, program /p)", or
// "no window (the desktop)".
std::string WindowText(const std::optional<WindowFacts>& window);
std::string RecordedWindowText(const RecordedWindow& window);

// "match", "other window", "no window", "window over the desktop",
// "elevated": a verdict in one or two words, for the trace and the plan.
const char* VerdictName(WindowVerdict verdict);

// Whether the guard is on for this run: the variable unset or anything but
// "0" keeps it on where the window file exists.
inline constexpr char kGuardVariable[] = "TUNZO_GUARD";
bool GuardSwitchedOff(const std::optional<std::string>& value);

}  // namespace tunzo
