// A click the recording does not need, made harmless: a screen point where
// no window stands, so that the run's click there reaches no program.
#pragma once

#include <functional>
#include <optional>

#include "core/geometry.h"
#include "core/pointer_screen.h"

namespace tunzo {

// The first point of the screen, looked at on a grid that begins at the
// corners and the edges' middles (where desktops are bare most often), at
// which window_at says no top-level window stands. Nothing when windows
// cover every point looked at (a desktop window under all the others).
// The screen is the one the pointer moves on (on Windows the virtual screen,
// whose corner may lie left of or above (0, 0)).
std::optional<ScreenPoint> PointWithoutWindow(const ScreenRect& screen,
                                              const std::function<bool(ScreenPoint)>& window_at);

}  // namespace tunzo
