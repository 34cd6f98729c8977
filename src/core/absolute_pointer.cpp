#include "core/absolute_pointer.h"

#include <algorithm>

namespace tunzo {

std::int32_t NormalizedAbsoluteCoordinate(std::int32_t pixel, std::int32_t origin, std::int32_t extent) {
  if (extent < 1) return 0;
  // 64-bit: pixel - origin can pass the 32-bit range for far-off points.
  const std::int64_t offset = std::clamp<std::int64_t>(std::int64_t{pixel} - origin, 0, extent - 1);
  // The system maps a coordinate n back to origin + n * extent / 65536,
  // truncated by some versions and rounded by others. Aiming a quarter pixel
  // into the pixel (the smallest n with n * extent / 65536 >= offset + 1/4)
  // lands inside its first half, where both readings give the same pixel
  // for any screen narrower than 16,384 pixels.
  const std::int64_t n = ((4 * offset + 1) * 65536 + 4 * extent - 1) / (4 * extent);
  return static_cast<std::int32_t>(std::min<std::int64_t>(n, 65535));
}

}  // namespace tunzo
