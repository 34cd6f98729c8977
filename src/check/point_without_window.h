// A click the recording does not need, made harmless: a screen point where
// no window stands, so that the run's click there reaches no program.
#pragma once

#include <functional>
#include <optional>

#include "core/geometry.h"

namespace tunzo {

// The first point of the screen, looked at on a grid that begins at the
// corners and the edges' middles (where desktops are bare most often), at
// which window_at says no top-level window stands. Nothing when windows
// cover every point looked at (a desktop window under all the others).
std::optional<ScreenPoint> PointWithoutWindow(int width, int height,
                                              const std::function<bool(ScreenPoint)>& window_at);

}  // namespace tunzo
