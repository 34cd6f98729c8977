#include "automation/click_guard.h"

#include <array>
#include <variant>

#include "automation/script_steps.h"
#include "core/errors.h"

namespace tunzo {
namespace {

// The file's bytes, one more than the reader takes so that it can say the
// file is too large; nothing when there is no such file.
std::optional<std::string> ReadWindowFile(Desktop& desktop) {
  std::unique_ptr<ByteSource> source;
  try {
    source = desktop.OpenFileIfPresent(std::string(kWindowFileName));
  } catch (const EInOutError& error) {
    RaiseWindowCheck(std::string(kWindowFileName) + " cannot be read: " + error.Message());
  }
  if (!source) return std::nullopt;
  std::string bytes;
  std::array<char, 4096> buffer;
  try {
    while (bytes.size() <= kMaxWindowFileSize) {
      const std::size_t count = source->Read(buffer);
      if (count == 0) break;
      bytes.append(buffer.data(), count);
    }
  } catch (const EInOutError& error) {
    RaiseWindowCheck(std::string(kWindowFileName) + " cannot be read: " + error.Message());
  }
  return bytes;
}

}  // namespace

std::unique_ptr<ClickGuard> ClickGuard::ForRun(Desktop& desktop, const std::optional<std::string>& switch_value) {
  if (GuardSwitchedOff(switch_value)) return nullptr;
  const std::optional<std::string> bytes = ReadWindowFile(desktop);
  if (!bytes) return nullptr;
  auto read = ReadWindowRecord(*bytes);
  if (const auto* error = std::get_if<WindowRecordError>(&read)) {
    RaiseWindowCheck(WindowRecordErrorText(kWindowFileName, *error) + " (record the points again, or set " +
                     kGuardVariable + "=0 to click without the check)");
  }
  return std::make_unique<ClickGuard>(desktop, std::get<WindowRecord>(std::move(read)));
}

void ClickGuard::CheckScreen() const {
  if (!record_.screen) return;
  const std::optional<ScreenFacts> now = desktop_.Screen();
  if (!now) return;
  if (const std::optional<std::string> change = ScreenChangeMessage(*record_.screen, *now)) RaiseWindowCheck(*change);
}

void ClickGuard::LaunchFailed(int line, const StartFailure& failure) {
  failed_launches_.push_back(FailedLaunch{line, failure.program, failure.reason});
}

WindowWait ClickGuard::BeforePress(std::size_t click, int line, ClientPoint client, ScreenPoint screen) {
  const RecordedWindow& recorded = record_.clicks.at(click);
  const WindowRules rules = desktop_.WindowMatchRules();
  // Whole seconds in the file; the run's own wait takes milliseconds.
  const std::int32_t bound_ms = record_.wait_seconds * 1000;
  const WindowWait wait = AwaitRecordedWindow(
      recorded, [&] { return desktop_.TopLevelWindowAt(screen); },
      [&](std::int32_t milliseconds) { desktop_.Sleep(milliseconds); }, bound_ms, rules);
  last_wait_ = wait;
  if (wait.verdict == WindowVerdict::kMatch) return wait;
  RaiseWindowCheck(RefusedClickMessage({line, StepRole(line), client, screen, recorded, wait, failed_launches_}));
}

}  // namespace tunzo
