#include "automation/run_observer.h"

namespace tunzo {

void RunObservers::RunBegins(const ScriptPlace& place) {
  for (RunObserver* observer : observers_) observer->RunBegins(place);
}

void RunObservers::BeforeFirstStep() {
  for (RunObserver* observer : observers_) observer->BeforeFirstStep();
}

void RunObservers::StepBegins(const StepAt& step) {
  for (RunObserver* observer : observers_) observer->StepBegins(step);
}

void RunObservers::BeforePress(const PressAt& press) {
  for (RunObserver* observer : observers_) observer->BeforePress(press);
}

void RunObservers::WindowChecked(const WindowCheckDone& check) {
  for (RunObserver* observer : observers_) observer->WindowChecked(check);
}

void RunObservers::StepEnded(const StepDone& done) {
  for (RunObserver* observer : observers_) observer->StepEnded(done);
}

void RunObservers::RunEnded(const RunEnd& end) {
  for (RunObserver* observer : observers_) observer->RunEnded(end);
}

template <typename Call>
void RunObservers::Taps::ForEach(Call call) {
  for (RunObserver* observer : observers_) {
    if (LineTap* tap = observer->LineWatch()) call(*tap);
  }
}

void RunObservers::Taps::Text(std::string_view piece) {
  ForEach([piece](LineTap& tap) { tap.Text(piece); });
}

void RunObservers::Taps::DroppedCarriageReturn() {
  ForEach([](LineTap& tap) { tap.DroppedCarriageReturn(); });
}

void RunObservers::Taps::CutByCtrlZ() {
  ForEach([](LineTap& tap) { tap.CutByCtrlZ(); });
}

void RunObservers::Taps::Skipped(std::string_view piece) {
  ForEach([piece](LineTap& tap) { tap.Skipped(piece); });
}

void RunObservers::Taps::LineEnded(bool at_line_feed) {
  ForEach([at_line_feed](LineTap& tap) { tap.LineEnded(at_line_feed); });
}

}  // namespace tunzo
