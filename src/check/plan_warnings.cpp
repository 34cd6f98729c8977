#include "check/plan_warnings.h"

#include <string>

#include "check/launch_warnings.h"
#include "check/plan_text.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

void LineWarnings(const PlanLine& line, std::vector<PlanWarning>& out) {
  const std::optional<Step> role = RoleOfLine(line.number);
  if (line.stray_carriage_return) {
    out.push_back({line.number,
                   "carriage returns that end no line were dropped; lines that end in carriage returns only "
                   "read as one long line"});
  }
  if (line.cut_by_ctrl_z && line.skipped_text) {
    out.push_back({line.number, "a Ctrl-Z cuts the line: the text after it is never read"});
  }
  // A title is passed over: what cuts it does not matter.
  if (role && role != Step::kTitle && line.text.find('\0') != std::string::npos) {
    out.push_back({line.number, "a byte 0 cuts the line: the run uses only the text before it"});
  }
}

void StepWarnings(const PlanStep& step, const Plan& plan, std::vector<PlanWarning>& out) {
  if (step.failed) return;
  const int line = step.first_line;
  switch (step.role) {
    case Step::kWait:
      if (step.waited_ms > kLongWaitMs) {
        out.push_back({line, "waits " + DurationText(step.waited_ms) + ", longer than ten minutes"});
      }
      break;
    case Step::kTitle:
      break;
    case Step::kLaunch: {
      const PlanLaunch& launch = step.launch;
      if (!launch.folder.empty() && !launch.entered) {
        std::string text = "the folder " + Quoted(launch.folder) + " cannot be entered; the program starts in " +
                           PrintableText(launch.directory);
        if (launch.folder_from_argument) text += " (the folder's last separator lies in an argument)";
        out.push_back({line, text});
      }
      if (launch.program && launch.program->result == ProgramReport::Result::kCannotStart) {
        out.push_back({line, "the program " + CannotStartText(*launch.program) +
                                 "; the run passes over it and says so on standard error"});
      }
      if (launch.program) {
        for (std::string& text : LaunchLineWarnings(launch.command_line, *launch.program)) {
          out.push_back({line, std::move(text)});
        }
      }
      break;
    }
    case Step::kClick:
      if (plan.screen && !(step.click.lands == step.click.screen)) {
        out.push_back({line + 1, "the point " + PointText(step.click.screen) +
                                     " lies off the screen; the pointer stops at " + PointText(step.click.lands)});
      }
      break;
  }
}

}  // namespace

std::optional<Step> RoleOfLine(int line) {
  if (const std::optional<StepAtLine> reading = StepReadingLine(line)) return reading->step;
  return std::nullopt;
}

std::vector<PlanWarning> PlanWarnings(const Plan& plan) {
  std::vector<PlanWarning> warnings;
  std::size_t next_line = 0;
  for (const PlanStep& step : plan.steps) {
    // The lines of a step, then what the step would do with them.
    for (; next_line < plan.lines.size() && plan.lines[next_line].number <= LastLine(step); ++next_line) {
      LineWarnings(plan.lines[next_line], warnings);
    }
    StepWarnings(step, plan, warnings);
  }
  for (; next_line < plan.lines.size(); ++next_line) LineWarnings(plan.lines[next_line], warnings);
  if (plan.lines_beyond) {
    warnings.push_back({ScriptLineCount() + 1, "the file goes on after line " + std::to_string(ScriptLineCount()) +
                                                   "; a run never reads it"});
  }
  return warnings;
}

}  // namespace tunzo
