#include "core/window_guard.h"

#include "core/ascii_case.h"
#include "core/printable_text.h"
#include "core/start_failure.h"

namespace tunzo {
namespace {

bool SameProgram(const std::string& recorded, const std::string& now, const WindowRules& rules) {
  return rules.program_case_insensitive ? AsciiLowerCase(recorded) == AsciiLowerCase(now) : recorded == now;
}

bool IsRecordedWindow(const RecordedWindow& recorded, const WindowFacts& now, const WindowRules& rules) {
  if (!recorded.class_name.empty() && recorded.class_name != now.class_name) return false;
  if (!recorded.program.empty() && !SameProgram(recorded.program, now.program, rules)) return false;
  return true;
}

std::string Seconds(std::int32_t milliseconds) {
  const std::int32_t tenths = (milliseconds + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

std::string FactsText(std::string_view title, std::string_view class_name, std::string_view program) {
  std::string text = "\"" + PrintableText(title) + "\" (class ";
  text.append(class_name.empty() ? "unknown" : PrintableText(class_name));
  text.append(", program ").append(program.empty() ? "unknown" : ShownProgram(program));
  return text.append(")");
}

std::string WhyNotMade(WindowVerdict verdict) {
  switch (verdict) {
    case WindowVerdict::kElevated:
      return "the window there belongs to a program that runs with higher rights than Tunzo (as administrator), "
             "and the system would drop the click without a word. Run Tunzo with the same rights as that program, "
             "or the program without them.";
    case WindowVerdict::kNoWindow: return "no window is there, and the recorded one did not come.";
    case WindowVerdict::kOverDesktop: return "the click was recorded on the desktop, and a window is there now.";
    case WindowVerdict::kOtherWindow:
    case WindowVerdict::kMatch: break;
  }
  return "the window there is not the one recorded.";
}

}  // namespace

WindowVerdict JudgeWindow(const RecordedWindow& recorded, const std::optional<WindowFacts>& now,
                          const WindowRules& rules) {
  if (now && now->integrity_level && rules.own_integrity_level &&
      *now->integrity_level > *rules.own_integrity_level) {
    return WindowVerdict::kElevated;
  }
  if (recorded.desktop) return now ? WindowVerdict::kOverDesktop : WindowVerdict::kMatch;
  if (!now) return WindowVerdict::kNoWindow;
  return IsRecordedWindow(recorded, *now, rules) ? WindowVerdict::kMatch : WindowVerdict::kOtherWindow;
}

WindowWait AwaitRecordedWindow(const RecordedWindow& recorded,
                               const std::function<std::optional<WindowFacts>()>& look,
                               const std::function<void(std::int32_t)>& sleep, std::int32_t bound_ms,
                               const WindowRules& rules) {
  WindowWait wait;
  for (;;) {
    wait.seen = look();
    wait.verdict = JudgeWindow(recorded, wait.seen, rules);
    if (wait.verdict == WindowVerdict::kMatch || wait.verdict == WindowVerdict::kElevated) return wait;
    if (wait.waited_ms >= bound_ms) return wait;
    const std::int32_t step = std::min(kWindowLookIntervalMs, bound_ms - wait.waited_ms);
    sleep(step);
    wait.waited_ms += step;
  }
}

std::optional<std::string> ScreenChangeMessage(const ScreenFacts& recorded, const ScreenFacts& now) {
  const bool monitors_differ =
      !recorded.monitors.empty() && !now.monitors.empty() && recorded.monitors != now.monitors;
  if (recorded.width == now.width && recorded.height == now.height && recorded.dpi == now.dpi && !monitors_differ) {
    return std::nullopt;
  }
  ScreenFacts shown_recorded = recorded, shown_now = now;
  if (!monitors_differ) shown_recorded.monitors.clear(), shown_now.monitors.clear();
  return "The screen is " + ScreenText(shown_now) + ", but the clicks were recorded on " + ScreenText(shown_recorded) +
         " (" + std::string(kWindowFileName) +
         "): on another screen the points land on other places. Record the points again on this screen, or set " +
         kGuardVariable + "=0 to click without the check.";
}

std::string WindowText(const std::optional<WindowFacts>& window) {
  if (!window) return "no window (the desktop)";
  return FactsText(window->title, window->class_name, window->program);
}

std::string RecordedWindowText(const RecordedWindow& window) {
  if (window.desktop) return "no window (the desktop)";
  return FactsText(window.title, window.class_name, window.program);
}

std::string RefusedClickMessage(const RefusedClick& refused) {
  std::string text = "The click of line " + std::to_string(refused.line);
  if (!refused.role.empty()) text.append(" (").append(refused.role).append(")");
  text.append(" at client (")
      .append(std::to_string(refused.client.x))
      .append(", ")
      .append(std::to_string(refused.client.y))
      .append("), screen (")
      .append(std::to_string(refused.screen.x))
      .append(", ")
      .append(std::to_string(refused.screen.y))
      .append(") was not made: ")
      .append(WhyNotMade(refused.wait.verdict));
  text.append(" There: ").append(WindowText(refused.wait.seen)).append(".");
  text.append(" Recorded: ").append(RecordedWindowText(refused.recorded)).append(".");
  if (refused.wait.verdict != WindowVerdict::kElevated || refused.wait.waited_ms > 0) {
    text.append(" Waited ").append(Seconds(refused.wait.waited_ms)).append(".");
  }
  for (const FailedLaunch& launch : refused.failed_launches) {
    text.append(" Line ")
        .append(std::to_string(launch.line))
        .append(" could not start \"")
        .append(ShownProgram(launch.program))
        .append("\": ")
        .append(PrintableText(launch.reason))
        .append(".");
  }
  return text;
}

const char* VerdictName(WindowVerdict verdict) {
  switch (verdict) {
    case WindowVerdict::kMatch: return "match";
    case WindowVerdict::kOtherWindow: return "other window";
    case WindowVerdict::kNoWindow: return "no window";
    case WindowVerdict::kOverDesktop: return "window over the desktop";
    case WindowVerdict::kElevated: return "elevated";
  }
  return "";
}

bool GuardSwitchedOff(const std::optional<std::string>& value) { return value && *value == "0"; }

}  // namespace tunzo
