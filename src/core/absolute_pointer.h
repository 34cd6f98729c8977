// A screen pixel as the coordinate of an absolute pointer input on Windows,
// which is given in 0..65535 over the whole virtual screen.
#pragma once

#include <cstdint>

namespace tunzo {

// The normalized coordinate (0..65535) that Windows maps back onto pixel,
// on one axis of a virtual screen that starts at origin and is extent
// pixels long (origin may be negative: a monitor left of or above the
// primary one). A pixel off the screen gives the nearest edge pixel's
// coordinate, where the system would keep the pointer. extent below 1
// gives 0.
std::int32_t NormalizedAbsoluteCoordinate(std::int32_t pixel, std::int32_t origin, std::int32_t extent);

}  // namespace tunzo
