// The screen the pointer moves on, and where a point sent to it lands.
#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace tunzo {

// The rectangle of screen pixels the pointer can reach: on Windows the
// virtual screen, the bounding rectangle of every monitor (left and top are
// negative when a monitor stands left of or above the primary one); on X11
// the X screen, from (0, 0).
struct PointerScreen {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
};

// Whether point lies on the screen.
constexpr bool ScreenHolds(const PointerScreen& screen, ScreenPoint point) {
  const auto within = [](std::int64_t v, std::int64_t start, std::int64_t size) {
    return v >= start && v < start + size;
  };
  return within(point.x, screen.left, screen.width) && within(point.y, screen.top, screen.height);
}

// Where a pointer sent to point stays: the nearest point of the screen (the
// system keeps the pointer on it). An empty screen keeps it at its corner.
constexpr ScreenPoint WhereItLands(ScreenPoint point, const PointerScreen& screen) {
  const auto clamp = [](std::int32_t v, std::int32_t start, std::int32_t size) {
    const std::int64_t last = static_cast<std::int64_t>(start) + (size > 0 ? size - 1 : 0);
    if (v < start) return start;
    if (v > last) return static_cast<std::int32_t>(last);
    return v;
  };
  return {clamp(point.x, screen.left, screen.width), clamp(point.y, screen.top, screen.height)};
}

}  // namespace tunzo
