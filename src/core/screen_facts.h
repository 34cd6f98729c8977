// The screen a run's points land on: its size and scale, and on Windows
// each monitor, as the platform reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry.h"

namespace tunzo {

// Script points are screen pixels: on a screen of another size or scale they
// land on other places, and on other controls of the same window.
struct ScreenFacts {
  std::int32_t width = 0;    // the whole desktop (all monitors), in pixels
  std::int32_t height = 0;
  std::int32_t dpi = 96;     // pixels per inch the system asks programs to draw at
  std::vector<ScreenRect> monitors;  // each monitor, where the system lists them
  friend bool operator==(const ScreenFacts&, const ScreenFacts&) = default;
};

}  // namespace tunzo
