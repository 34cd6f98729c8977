#include "check/point_without_window.h"

#include <array>

namespace tunzo {

std::optional<ScreenPoint> PointWithoutWindow(int width, int height,
                                              const std::function<bool(ScreenPoint)>& window_at) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const int right = width - 1, bottom = height - 1;
  const std::array<ScreenPoint, 8> first{{{right, bottom},
                                          {0, bottom},
                                          {right, 0},
                                          {0, 0},
                                          {width / 2, bottom},
                                          {right, height / 2},
                                          {0, height / 2},
                                          {width / 2, 0}}};
  for (const ScreenPoint point : first) {
    if (!window_at(point)) return point;
  }
  // Then a grid of 32 by 32 cells, each looked at in its middle.
  constexpr int kCells = 32;
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      const ScreenPoint point{static_cast<int>((2LL * column + 1) * width / (2 * kCells)),
                              static_cast<int>((2LL * row + 1) * height / (2 * kCells))};
      if (!window_at(point)) return point;
    }
  }
  return std::nullopt;
}

}  // namespace tunzo
