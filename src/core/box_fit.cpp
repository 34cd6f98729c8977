#include "core/box_fit.h"

#include <algorithm>

namespace tunzo {
namespace {

bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

PixelRect Moved(const PixelRect& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The start of a span of size within [low, high): centred at centre, then
// moved inside (to low when it cannot fit at all).
int Placed(int centre, int size, int low, int high) {
  return std::max(low, std::min(centre - size / 2, high - size));
}

}  // namespace

std::optional<FittedBox> FitBoxIntoWorkArea(const BoxParts& shown, const PixelRect& work_area,
                                            const std::function<int(int text_width)>& text_height) {
  if (Within(shown.box, work_area)) return std::nullopt;
  const PixelRect room{work_area.left + kBoxFitMargin, work_area.top + kBoxFitMargin,
                       work_area.right - kBoxFitMargin, work_area.bottom - kBoxFitMargin};
  // What is not text (frame, icon, margins, the button's row) keeps its size.
  const int other_width = shown.box.Width() - shown.text.Width();
  const int other_height = shown.box.Height() - shown.text.Height();
  constexpr int kMinTextSize = 32;
  const int text_width = std::max(kMinTextSize, std::min(shown.text.Width(), room.Width() - other_width));
  const int room_for_text = std::max(kMinTextSize, room.Height() - other_height);
  const int needed = text_height(text_width);

  FittedBox fitted;
  fitted.scrolls = needed > room_for_text;
  const int width = other_width + text_width;
  const int height = other_height + std::min(needed, room_for_text);
  const int left = Placed((shown.box.left + shown.box.right) / 2, width, room.left, room.right);
  const int top = Placed((shown.box.top + shown.box.bottom) / 2, height, room.top, room.bottom);
  fitted.parts.box = {left, top, left + width, top + height};
  const int text_left = left + (shown.text.left - shown.box.left);
  const int text_top = top + (shown.text.top - shown.box.top);
  fitted.parts.text = {text_left, text_top, text_left + text_width, text_top + (height - other_height)};
  // The button: as far from the box's bottom as before, and as far off the
  // box's centre.
  const int button_dx = (left - shown.box.left) + (width - shown.box.Width()) / 2;
  const int button_dy = fitted.parts.box.bottom - shown.box.bottom;
  fitted.parts.button = Moved(shown.button, button_dx, button_dy);
  return fitted;
}

}  // namespace tunzo
