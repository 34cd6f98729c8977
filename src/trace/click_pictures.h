// Pictures of the clicks (TUNZO_SHOTS=DIR): right before each press, the
// screen around the point with a crosshair on it, saved as a PNG file in the
// folder the user named, with a page for the run and an index of runs there
// (see run_pages.h). Only that area is read; nothing is written anywhere
// else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"

namespace tunzo {

// An area of the screen, in screen pixels.
struct ScreenArea {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// Pixels as 8-bit red, green, blue, row after row from the top.
struct Picture {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// What the platform does for the pictures: read the screen, encode a PNG.
class ScreenPictures {
 public:
  virtual ~ScreenPictures() = default;
  // The screen's pixels in area (which lies on the screen); nothing when
  // they cannot be read.
  virtual std::optional<Picture> ReadArea(const ScreenArea& area) = 0;
  // The picture as the bytes of a PNG file; nothing when it cannot be
  // encoded. The file itself is written by the caller, which opens it
  // (see OutputFiles::WriteNewFile).
  virtual std::optional<std::string> EncodePng(const Picture& picture) = 0;
};

inline constexpr std::int32_t kPictureWidth = 240;
inline constexpr std::int32_t kPictureHeight = 160;
// The crosshair's colour: a magenta rarely seen in an interface.
inline constexpr std::uint8_t kCrosshairRgb[3] = {255, 0, 255};
inline constexpr std::int32_t kCrosshairArm = 12;

// The area around point (kPictureWidth x kPictureHeight, the point in its
// middle), cut at the screen's edges; empty when the point is off it.
ScreenArea PictureArea(ScreenPoint point, std::int32_t screen_width, std::int32_t screen_height);

// Draws a crosshair centred on (x, y) of the picture, the pixel itself
// included, cut at the picture's edges.
void DrawCrosshair(Picture& picture, std::int32_t x, std::int32_t y);

}  // namespace tunzo
