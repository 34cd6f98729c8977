#include "automation/click_barrier_check.h"

#include "core/errors.h"

namespace tunzo {

void ClickBarrierCheck::BeforeFirstStep() {
  if (const std::optional<ClickBarrier> barrier = desktop_.FindClickBarrier(std::nullopt)) {
    RaiseDesktopUnreachable(*barrier);
  }
}

void ClickBarrierCheck::BeforePress(const PressAt& press) {
  const std::optional<ScreenPoint> point =
      press.moved ? std::optional<ScreenPoint>(press.place.screen) : std::nullopt;
  if (const std::optional<ClickBarrier> barrier = desktop_.FindClickBarrier(point)) {
    RaiseDesktopUnreachable(*barrier);
  }
}

}  // namespace tunzo
