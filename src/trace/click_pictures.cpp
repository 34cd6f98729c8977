#include "trace/click_pictures.h"

#include <algorithm>

namespace tunzo {

ScreenArea PictureArea(ScreenPoint point, std::int32_t screen_width, std::int32_t screen_height) {
  if (point.x < 0 || point.y < 0 || point.x >= screen_width || point.y >= screen_height) return {};
  const std::int32_t left = std::max(0, point.x - kPictureWidth / 2);
  const std::int32_t top = std::max(0, point.y - kPictureHeight / 2);
  const std::int32_t right = std::min(screen_width, point.x - kPictureWidth / 2 + kPictureWidth);
  const std::int32_t bottom = std::min(screen_height, point.y - kPictureHeight / 2 + kPictureHeight);
  return {left, top, right - left, bottom - top};
}

void DrawCrosshair(Picture& picture, std::int32_t x, std::int32_t y) {
  const auto paint = [&picture](std::int32_t px, std::int32_t py) {
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
    const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(px)) * 3;
    std::copy(std::begin(kCrosshairRgb), std::end(kCrosshairRgb), picture.rgb.begin() + static_cast<std::ptrdiff_t>(at));
  };
  for (std::int32_t d = -kCrosshairArm; d <= kCrosshairArm; ++d) {
    paint(x + d, y);
    paint(x, y + d);
  }
}

}  // namespace tunzo
