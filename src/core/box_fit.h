// A message box laid out by the system, moved and sized into the screen's
// work area when it does not fit there: how far it shrinks, where its text
// and button go, whether its text must scroll.
#pragma once

#include <functional>
#include <optional>

namespace tunzo {

// Screen pixels: left and top inside, right and bottom just outside.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The box (frame included), its text and its button, on the screen.
struct BoxParts {
  PixelRect box;
  PixelRect text;
  PixelRect button;
  friend bool operator==(const BoxParts&, const BoxParts&) = default;
};

struct FittedBox {
  BoxParts parts;
  // The text needs more height than the work area leaves: it scrolls.
  bool scrolls = false;
  friend bool operator==(const FittedBox&, const FittedBox&) = default;
};

// Gap kept between a fitted box and the work area's edges.
inline constexpr int kBoxFitMargin = 8;

// Nothing when shown lies within work_area already. Otherwise the box made
// to fit: the text area gives up the width the box is too wide by and gets
// the height text_height says the text needs at its new width, at most what
// the work area leaves (the rest scrolls); the frame, the icon and the
// margins keep their sizes; the button keeps its place below the text,
// centred as before; the box is centred where it stood, then moved inside
// the work area.
std::optional<FittedBox> FitBoxIntoWorkArea(const BoxParts& shown, const PixelRect& work_area,
                                            const std::function<int(int text_width)>& text_height);

}  // namespace tunzo
