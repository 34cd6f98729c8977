#include "core/windows_desktop_state.h"

namespace tunzo {

std::optional<ClickBarrier> DecideWindowsClickBarrier(const WindowsDesktopFacts& facts) {
  // value_or(true): an unknown fact counts as the harmless case.
  if (!facts.station_visible.value_or(true)) return ClickBarrier::kHidden;
  if (!facts.session_connected.value_or(true)) return ClickBarrier::kDisconnected;
  if (!facts.thread_desktop_has_input.value_or(true)) return ClickBarrier::kOtherDesktop;
  return std::nullopt;
}

}  // namespace tunzo
