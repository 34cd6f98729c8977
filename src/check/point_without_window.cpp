/*
 * Asks window_at about one point after another and returns the first it calls free: the corners,
 * the middles of the edges, then the grid. A screen without area is given up before window_at is
 * asked.
 */
#include "check/point_without_window.h"

#include <array>

namespace tunzo {

std::optional<ScreenPoint> PointWithoutWindow(const ScreenRect& screen,
                                              const std::function<bool(ScreenPoint)>& window_at) {
  const int width = screen.width, height = screen.height;
  if (width <= 0 || height <= 0) return std::nullopt;
  const int left = screen.x, top = screen.y;
  // The last pixels inside the screen: x 0 with width 1920 gives right 1919, since 1920 lies
  // outside.
  const int right = left + width - 1, bottom = top + height - 1;
  const int middle_x = left + width / 2, middle_y = top + height / 2;
  const std::array<ScreenPoint, 8> first{{{right, bottom},
                                          {left, bottom},
                                          {right, top},
                                          {left, top},
                                          {middle_x, bottom},
                                          {right, middle_y},
                                          {left, middle_y},
                                          {middle_x, top}}};
  for (const ScreenPoint point : first) {
    if (!window_at(point)) return point;
  }
  // Then a grid of 32 by 32 cells, each looked at in its middle.
  constexpr int kCells = 32;
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      // With width 1920, column 0 gives 1 * 1920 / 64 = 30 and column 31 gives 1890. The product
      // is taken in long long, so a wide screen cannot overflow it.
      const ScreenPoint point{left + static_cast<int>((2LL * column + 1) * width / (2 * kCells)),
                              top + static_cast<int>((2LL * row + 1) * height / (2 * kCells))};
      if (!window_at(point)) return point;
    }
  }
  return std::nullopt;
}

}  // namespace tunzo
