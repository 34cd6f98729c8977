#include "automation/window_guard_observer.h"

#include "core/errors.h"

namespace tunzo {
namespace {

// Which of the four clicks reads first_line as its X: 0 to 3.
std::size_t ClickNumberAt(int first_line) {
  std::size_t clicks = 0;
  int line = 1;
  for (const Step step : kScriptSteps) {
    if (step == Step::kClick) {
      if (line == first_line) return clicks;
      ++clicks;
    }
    line += LinesOf(step);
  }
  return clicks;
}

}  // namespace

void WindowGuardObserver::RunBegins(const ScriptPlace&) { guard_.reset(); }

void WindowGuardObserver::BeforeFirstStep() {
  guard_ = ClickGuard::ForRun(desktop_, setting_);
  if (guard_) guard_->CheckScreen();
}

void WindowGuardObserver::StepEnded(const StepDone& done) {
  if (guard_ && done.launch && done.launch->outcome == LaunchDone::Outcome::kCouldNotStart && done.launch->failure) {
    guard_->LaunchFailed(done.at.first_line, *done.launch->failure);
  }
}

void WindowGuardObserver::BeforePress(const PressAt& press) {
  if (!guard_ || !press.step || press.step->step != Step::kClick) return;
  const int line = press.step->first_line;
  const auto tell = [&] {
    if (listener_ != nullptr && guard_->LastWait()) listener_->WindowChecked({line, *guard_->LastWait()});
  };
  try {
    guard_->BeforePress(ClickNumberAt(line), line, press.place.client, press.place.screen);
  } catch (const EWindowCheck&) {
    tell();
    throw;
  }
  tell();
  // The lock check asked before this wait began; a lock that came during
  // it would swallow the click as surely as one that was there before.
  if (guard_->LastWait()->waited_ms > 0) {
    if (const std::optional<ClickBarrier> barrier = desktop_.FindClickBarrier(press.place.screen)) {
      RaiseDesktopUnreachable(*barrier);
    }
  }
}

}  // namespace tunzo
