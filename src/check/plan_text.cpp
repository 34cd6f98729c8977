#include "check/plan_text.h"

#include "core/window_guard.h"
#include "core/window_record.h"

#include <cstdio>

#include "core/errors.h"
#include "core/printable_text.h"
#include "core/reports.h"
#include "core/start_failure.h"

namespace tunzo {
namespace {

std::string LineNumbers(const PlanStep& step) {
  std::string numbers = std::to_string(step.first_line);
  // Appended in two pieces: GCC 12 at -O3 takes "-" + std::to_string(...)
  // for an overlapping copy (-Wrestrict), a known false alarm.
  if (LastLine(step) > step.first_line) numbers.append("-").append(std::to_string(LastLine(step)));
  return numbers;
}

std::string ShownLine(const PlanLine& line) {
  std::string shown = Quoted(line.text);
  if (line.length > line.text.size()) shown += "... (" + std::to_string(line.length) + " bytes)";
  if (line.cut_by_ctrl_z) shown += " ^Z";
  return shown;
}

std::string StepTexts(const PlanStep& step, const Plan& plan) {
  std::string texts;
  for (const PlanLine& line : StepLines(plan, step)) {
    if (!texts.empty()) texts += ' ';
    texts += line.past_end ? std::string("(no line)") : ShownLine(line);
  }
  return texts;
}

std::string LaunchText(const PlanLaunch& launch) {
  std::string text;
  const std::string directory = PrintableText(launch.directory);
  if (launch.folder.empty()) {
    text = "no folder, stays in " + directory;
  } else if (launch.entered) {
    // The full path only where the folder as written does not already say it.
    const std::string& entered = *launch.entered;
    const bool same = launch.folder.compare(0, launch.folder.size() - 1, entered) == 0 &&
                      launch.folder.size() == entered.size() + 1;
    text = "enters " + PrintableText(launch.folder) +
           (same || entered == launch.folder ? std::string(" (exists)") : " (exists: " + PrintableText(entered) + ")");
  } else {
    text = "cannot enter " + Quoted(launch.folder) + " (missing), stays in " + directory;
  }
  if (!launch.program) return text + "; starts nothing";
  const ProgramReport& program = *launch.program;
  switch (program.result) {
    case ProgramReport::Result::kStarts: return text + "; starts " + PrintableText(program.path) + " (found)";
    case ProgramReport::Result::kCannotStart: return text + "; " + CannotStartText(program);
    case ProgramReport::Result::kNothingToStart: break;
  }
  return text;
}

// What the started program receives, on a line of its own below its row.
std::string ReceivedText(const ProgramReport& program) {
  if (program.command_line) {
    return "command line: " + QuotedShown(*program.command_line) +
           " (the program receives it whole and splits it itself)";
  }
  return "arguments: " + ArgumentList(program.arguments);
}

std::string WaitText(const PlanStep& step, const Plan& plan) {
  if (step.waited_ms > 0) return "waits " + DurationText(step.waited_ms);
  const auto& value = plan.lines[static_cast<std::size_t>(step.first_line - 1)].value;
  return value && *value < 0 ? "no wait (negative delay)" : "no wait (0 ms)";
}

std::string ClickText(const PlanClick& click, const Plan& plan) {
  std::string text = "client " + PointText(click.client) + " -> screen " + PointText(click.screen);
  if (!(click.lands == click.screen)) text += ", stops at " + PointText(click.lands);
  if (!plan.screen) text += " (screen size unknown)";
  return text;
}

std::string WhatTheRunDoes(const PlanStep& step, const Plan& plan) {
  if (step.failed) return "stops here";
  switch (step.role) {
    case Step::kWait: return WaitText(step, plan);
    case Step::kTitle: return "passed over";
    case Step::kLaunch: return LaunchText(step.launch);
    case Step::kClick: return ClickText(step.click, plan);
  }
  return {};
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text + ' ';
}

std::string Counted(int count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string_view RoleName(Step role) { return RecordNameOf(role); }

std::string QuotedShown(std::string_view text) {
  std::string quoted = Quoted(text.substr(0, kShownProgramLimit));
  if (text.size() > kShownProgramLimit) quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

std::string ArgumentList(const std::vector<std::string>& arguments) {
  std::string list = "[";
  for (const std::string& argument : arguments) {
    if (list.size() > 1) list += ", ";
    list += QuotedShown(argument);
  }
  return list + "]";
}

std::string CannotStartText(const ProgramReport& program) {
  // Quoted as every other text in quotes of the checker's lines: a Windows
  // path reads "C:\\Tools\\app.exe" here as in the row above it.
  return QuotedShown(program.program) + " cannot start (" + PrintableText(program.reason) + ")";
}

std::string PointText(ScreenPoint point) {
  std::string text("(");
  return text.append(std::to_string(point.x)).append(", ").append(std::to_string(point.y)).append(")");
}

std::string PointText(ClientPoint point) { return PointText(ScreenPoint{point.x, point.y}); }

std::string DurationText(std::int64_t milliseconds) {
  if (milliseconds < 1000) return std::to_string(milliseconds) + " ms";
  char text[64];
  const std::int64_t minutes = milliseconds / 60000;
  const double seconds = static_cast<double>(milliseconds % 60000) / 1000.0;
  if (minutes == 0) {
    std::snprintf(text, sizeof text, "%g s", seconds);
  } else {
    std::snprintf(text, sizeof text, "%lld min %g s", static_cast<long long>(minutes), seconds);
  }
  return text;
}

const char* BarrierName(ClickBarrier barrier) { return BarrierText(barrier).json_name; }

namespace {

// What a run's window check would do at a click, seen from now.
std::string WindowOutlook(const PlanWindowClick& click, std::int32_t wait_seconds) {
  switch (click.verdict) {
    case WindowVerdict::kMatch: return "the recorded window is there: a run clicks";
    case WindowVerdict::kElevated:
      return "a program with higher rights than Tunzo's is there: a run would stop, the click not made";
    case WindowVerdict::kNoWindow:
    case WindowVerdict::kOtherWindow:
    case WindowVerdict::kOverDesktop: break;
  }
  return std::string(VerdictName(click.verdict)) + " now: a run would wait up to " + std::to_string(wait_seconds) +
         " s for the recorded window (a launch of the run may bring it up), then stop, the click not made";
}

std::string WindowCheckText(const PlanWindowCheck& check) {
  std::string text = "\nwindow check: " + PrintableText(check.path);
  if (check.switched_off) text += " (TUNZO_GUARD=0 is set: a run clicks without the check)";
  if (check.error) return text + "\n  " + PrintableText(*check.error) + "\n";
  text += ", each click waits up to " + std::to_string(check.wait_seconds) + " s for its window\n";
  text += "  screen: recorded " + (check.recorded_screen ? ScreenText(*check.recorded_screen) : std::string("(none)")) +
          ", now " + (check.screen_now ? ScreenText(*check.screen_now) : std::string("unknown")) +
          (check.screen_change ? ": changed" : "") + "\n";
  for (const PlanWindowClick& click : check.clicks) {
    text += Padded("  line " + std::to_string(click.line), 11) + "recorded " + RecordedWindowText(click.recorded) + "\n";
    text += std::string(12, ' ') + "now      " + WindowText(click.now) + "\n";
    text += std::string(12, ' ') + WindowOutlook(click, check.wait_seconds) + "\n";
  }
  return text;
}

// The verdict's word on the window check, when it has one.
std::string WindowVerdictText(const PlanWindowCheck& check) {
  if (check.switched_off || check.error || check.screen_change) return "";
  std::string waits, stops;
  for (const PlanWindowClick& click : check.clicks) {
    std::string& list = click.verdict == WindowVerdict::kElevated ? stops : waits;
    if (click.verdict == WindowVerdict::kMatch) continue;
    list += (list.empty() ? "" : ", ") + std::to_string(click.line);
  }
  if (waits.empty() && stops.empty()) return "window check: every recorded window is there now\n";
  std::string text = "window check:";
  if (!stops.empty()) text += " a run would stop at line " + stops + " (higher rights);";
  if (!waits.empty()) {
    text += " a run would wait at line " + waits + " for windows that are not there now, up to " +
            std::to_string(check.wait_seconds) + " s each, and stop if they do not come;";
  }
  text.back() = '\n';
  return text;
}

}  // namespace

std::string PlanText(const Plan& plan) {
  std::string text = "script: " + PrintableText(plan.script_path) + "\n";
  text += "origin: client area at " + PointText(plan.origin.client_origin) + ", " + PrintableText(plan.origin.how) + "\n";
  if (!plan.display.empty()) text.append("display: ").append(PrintableText(plan.display)).append("\n");
  text += plan.screen ? "screen: " + std::to_string(plan.screen->width) + " x " + std::to_string(plan.screen->height) + "\n"
                      : std::string("screen: unknown, no clamping shown\n");
  if (!plan.steps.empty()) {
    text += "\n" + Padded("line", 6) + Padded("role", 7) + Padded("text", 24) + "the run\n";
    for (const PlanStep& step : plan.steps) {
      text += Padded(LineNumbers(step), 6) + Padded(std::string(RoleName(step.role)), 7) + Padded(StepTexts(step, plan), 24) +
              WhatTheRunDoes(step, plan) + "\n";
      if (step.role == Step::kLaunch && !step.failed && step.launch.program) {
        text += std::string(14, ' ') + ReceivedText(*step.launch.program) + "\n";
      }
    }
  }
  if (!plan.warnings.empty()) text += "\n";
  for (const PlanWarning& warning : plan.warnings) {
    text += "warning: " + (warning.line > 0 ? "line " + std::to_string(warning.line) + ": " : std::string()) +
            warning.text + "\n";
  }
  if (plan.window_check) text += WindowCheckText(*plan.window_check);
  text += "\nsummary: " + DurationText(plan.total_wait_ms) + " of scripted waits, " +
          Counted(plan.launches, "launch", "launches") + ", " + Counted(plan.clicks, "click", "clicks") + "\n";
  if (!plan.error) {
    text += "verdict: the run would complete\n";
    return plan.window_check ? text + WindowVerdictText(*plan.window_check) : text;
  }
  const PlanError& error = *plan.error;
  text += error.barrier ? "verdict: " + std::string(BarrierText(*error.barrier).finding) + ": a run would stop "
                        : std::string("verdict: the run would stop ");
  text += (error.line == 0 ? std::string("before line 1") : "at line " + std::to_string(error.line)) + ": " +
          error.kind + ": " + PrintableText(WithFullStop(error.message)) + "\n";
  return text;
}

}  // namespace tunzo
