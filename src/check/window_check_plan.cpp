#include "check/window_check_plan.h"

#include <array>
#include <variant>

#include "core/errors.h"
#include "core/launch_folder.h"

namespace tunzo {
namespace {

// The window file's path: beside the script, as a run standing in the
// script's folder opens both.
std::string WindowFilePath(const CheckProbe& probe, const std::string& script_path) {
  const std::string_view folder = LaunchFolder(script_path, probe.LaunchFolderRules());
  return std::string(folder) + std::string(kWindowFileName);
}

// The file's bytes; nothing when there is none. Raises EInOutError for a
// file that is there but cannot be read.
std::optional<std::string> ReadAll(CheckProbe& probe, const std::string& path) {
  std::unique_ptr<ByteSource> source;
  try {
    source = probe.OpenScript(path);
  } catch (const EInOutError& error) {
    if (error.Code() == kFileNotFoundCode) return std::nullopt;
    throw;
  }
  std::string bytes;
  std::array<char, 4096> buffer;
  while (bytes.size() <= kMaxWindowFileSize) {
    const std::size_t count = source->Read(buffer);
    if (count == 0) break;
    bytes.append(buffer.data(), count);
  }
  return bytes;
}

}  // namespace

std::optional<PlanWindowCheck> CheckWindows(CheckProbe& probe, const Plan& plan) {
  PlanWindowCheck check;
  check.path = WindowFilePath(probe, plan.script_path);
  std::optional<std::string> bytes;
  try {
    bytes = ReadAll(probe, check.path);
  } catch (const EInOutError& error) {
    check.error = std::string(kWindowFileName) + " cannot be read: " + error.Message();
    return check;
  }
  if (!bytes) return std::nullopt;
  check.switched_off = GuardSwitchedOff(probe.GuardSetting());
  const auto read = ReadWindowRecord(*bytes);
  if (const auto* error = std::get_if<WindowRecordError>(&read)) {
    check.error = WindowRecordErrorText(kWindowFileName, *error);
    return check;
  }
  const WindowRecord& record = std::get<WindowRecord>(read);
  check.wait_seconds = record.wait_seconds;
  check.recorded_screen = record.screen;
  check.screen_now = probe.ScreenNow();
  if (check.recorded_screen && check.screen_now) {
    check.screen_change = ScreenChangeMessage(*check.recorded_screen, *check.screen_now);
  }
  const WindowRules rules = probe.WindowMatchRules();
  std::size_t click = 0;
  for (const PlanStep& step : plan.steps) {
    if (step.role != Step::kClick || step.failed || click >= record.clicks.size()) continue;
    PlanWindowClick& planned = check.clicks.emplace_back();
    planned.line = step.first_line;
    planned.screen = step.click.screen;
    planned.recorded = record.clicks[click++];
    planned.now = probe.WindowAt(step.click.lands);
    planned.verdict = JudgeWindow(planned.recorded, planned.now, rules);
  }
  return check;
}

std::optional<PlanError> WindowCheckStop(const PlanWindowCheck& check) {
  if (check.switched_off) return std::nullopt;
  const std::optional<std::string>& message = check.error ? check.error : check.screen_change;
  if (!message) return std::nullopt;
  PlanError error;
  error.kind = "EWindowCheck";
  error.message = *message;
  return error;
}

}  // namespace tunzo
