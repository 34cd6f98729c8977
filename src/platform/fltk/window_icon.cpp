/*
 * Paints a 32 by 32 RGBA picture in memory, pixel by pixel, and hands it to FLTK as the default
 * window icon. Each pixel takes the colour of the frontmost shape that covers its centre. FLTK
 * applies the default when a window is shown, so the install comes before the first show.
 */
#include "platform/fltk/window_icon.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <array>
#include <cmath>

namespace tunzo {
namespace {

constexpr int kSize = 32;

struct Point {
  double x;
  double y;
};

// The classic pointer arrow, tip at the top left; the inner outline is the
// white fill, the outer one its black border.
constexpr std::array<Point, 7> kArrowOuter{{{2, 1}, {2, 23}, {7.5, 17.5}, {11.5, 26}, {15.5, 24}, {11.5, 16}, {19, 16}}};
constexpr std::array<Point, 7> kArrowInner{{{3.5, 4.5}, {3.5, 19.5}, {8, 15}, {12.2, 23.8}, {13.6, 23}, {9.4, 14.4}, {15.5, 14.4}}};

// Even-odd rule: each edge crossed to the right of the point flips the answer. The test on y skips
// level edges, so the division is never by zero.
template <std::size_t N>
bool Inside(const std::array<Point, N>& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::array<unsigned char, 4> PixelAt(int px, int py) {
  const double x = px + 0.5;
  const double y = py + 0.5;
  if (Inside(kArrowInner, x, y)) return {255, 255, 255, 255};
  if (Inside(kArrowOuter, x, y)) return {0, 0, 0, 255};
  // Pixel (25, 20) lies about 5.5 from the centre, between dot and ring, so it stays transparent.
  const double distance = std::hypot(x - 20, y - 20);
  if (distance <= 3 || (distance >= 8 && distance <= 11)) return {204, 32, 32, 255};
  return {0, 0, 0, 0};
}

}  // namespace

void InstallWindowIcon() {
  static std::array<unsigned char, kSize * kSize * 4> pixels{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const auto pixel = PixelAt(x, y);
      std::copy(pixel.begin(), pixel.end(), pixels.begin() + (y * kSize + x) * 4);
    }
  }
  // The image reads the pixels in place, so they must outlive it.
  static Fl_RGB_Image icon(pixels.data(), kSize, kSize, 4);
  Fl_Window::default_icon(&icon);
}

}  // namespace tunzo
