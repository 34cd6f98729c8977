// The screen the pointer moves on, and where a point sent to it lands.
//
// The pointer's screen is the ScreenRect of screen pixels the pointer can
// reach: on Windows the virtual screen, the bounding rectangle of every
// monitor (x and y are negative when a monitor stands left of or above the
// primary one); on X11 the X screen, from (0, 0).
#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace tunzo {

// Whether point lies on the screen.
constexpr bool ScreenHolds(const ScreenRect& screen, ScreenPoint point) {
  const auto within = [](std::int64_t v, std::int64_t start, std::int64_t size) {
    return v >= start && v < start + size;
  };
  return within(point.x, screen.x, screen.width) && within(point.y, screen.y, screen.height);
}

// Where a pointer sent to point stays: the nearest point of the screen (the
// system keeps the pointer on it). An empty screen keeps it at its corner.
constexpr ScreenPoint WhereItLands(ScreenPoint point, const ScreenRect& screen) {
  const auto clamp = [](std::int32_t v, std::int32_t start, std::int32_t size) {
    const std::int64_t last = static_cast<std::int64_t>(start) + (size > 0 ? size - 1 : 0);
    if (v < start) return start;
    if (v > last) return static_cast<std::int32_t>(last);
    return v;
  };
  return {clamp(point.x, screen.x, screen.width), clamp(point.y, screen.y, screen.height)};
}

}  // namespace tunzo
