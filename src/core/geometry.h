// Client and screen points, screen rectangles, and the arithmetic between them.
#pragma once

#include <cstdint>

namespace tunzo {

// Pixels from the top-left corner of the main window's client area, X to the
// right and Y downwards. Any value is allowed, also negative ones.
struct ClientPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};

// Pixels on the desktop, from its top-left corner.
struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A rectangle of screen pixels: its left, its top, its width and its height.
// The pointer's screen (core/pointer_screen.h), a monitor and a window's
// extent are all one.
struct ScreenRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// 32-bit two's-complement addition: sums of coordinates wrap around, they
// never overflow into undefined behaviour.
constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The screen point of a client point, given the client area's top-left
// corner on the screen. Both sums wrap around.
constexpr ScreenPoint ClientToScreen(ClientPoint point, ScreenPoint client_origin) {
  return {WrappingAdd(point.x, client_origin.x), WrappingAdd(point.y, client_origin.y)};
}

// The client point of a screen point: the inverse of ClientToScreen,
// wrapping around the same way.
constexpr ClientPoint ScreenToClient(ScreenPoint point, ScreenPoint client_origin) {
  auto less = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  };
  return {less(point.x, client_origin.x), less(point.y, client_origin.y)};
}

}  // namespace tunzo
