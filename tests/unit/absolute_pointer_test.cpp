#include "core/absolute_pointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace tunzo {
namespace {

// The ways a system reads a normalized coordinate n back as a pixel on an
// axis origin..origin + extent - 1: n * extent / 65536, truncated (Windows)
// or rounded half up (MulDiv, as Wine does).
struct Reading {
  const char* name;
  std::function<std::int64_t(std::int64_t n, std::int64_t origin, std::int64_t extent)> pixel;
};
const Reading kReadings[] = {
    {"truncated", [](std::int64_t n, std::int64_t o, std::int64_t e) { return o + n * e / 65536; }},
    {"rounded", [](std::int64_t n, std::int64_t o, std::int64_t e) { return o + (n * e + 32768) / 65536; }},
};

// Every pixel of the axis comes back as itself under every reading, and the
// coordinates stay within 0..65535 and grow with the pixel.
TEST(AbsolutePointer, EveryPixelLandsOnItself) {
  const struct {
    std::int32_t origin;
    std::int32_t extent;
  } axes[] = {
      {0, 1},     {0, 2},     {0, 3},      {0, 480},    {0, 640},   {0, 768},  {0, 1024}, {0, 1080},
      {0, 1366},  {0, 1920},  {0, 2560},   {0, 3840},   {0, 7680},  {0, 8191}, {0, 16383},
      {-1920, 3840},  // a monitor left of the primary one
      {-1080, 2520},  // one above it, a height not a power of two
      {-7, 13},
  };
  for (const auto& axis : axes) {
    for (const auto& reading : kReadings) {
      SCOPED_TRACE(std::string(reading.name) + ", origin " + std::to_string(axis.origin) + ", extent " +
                   std::to_string(axis.extent));
      std::int32_t previous = -1;
      for (std::int32_t pixel = axis.origin; pixel < axis.origin + axis.extent; ++pixel) {
        const std::int32_t n = NormalizedAbsoluteCoordinate(pixel, axis.origin, axis.extent);
        ASSERT_GE(n, 0) << pixel;
        ASSERT_LE(n, 65535) << pixel;
        ASSERT_GT(n, previous) << pixel;
        ASSERT_EQ(reading.pixel(n, axis.origin, axis.extent), pixel) << "n " << n;
        previous = n;
      }
    }
  }
}

// A point off the screen goes to the nearest edge pixel, as the system keeps
// the pointer on the screen; extremes do not overflow.
TEST(AbsolutePointer, OffScreenPointsGoToTheEdge) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t pixel, origin, extent, same_as;
  } cases[] = {
      {-1, 0, 1920, 0},         {-5000, 0, 1920, 0},        {1920, 0, 1920, 1919},
      {kMax, 0, 1920, 1919},    {kMin, 0, 1920, 0},         {-1921, -1920, 3840, -1920},
      {kMin, -1920, 3840, -1920}, {kMax, -1920, 3840, 1919}, {5000, -1080, 2520, 1439},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixel) + " on " + std::to_string(c.origin) + "+" + std::to_string(c.extent));
    EXPECT_EQ(NormalizedAbsoluteCoordinate(c.pixel, c.origin, c.extent),
              NormalizedAbsoluteCoordinate(c.same_as, c.origin, c.extent));
  }
  EXPECT_EQ(NormalizedAbsoluteCoordinate(0, 0, 1920), 9);   // a quarter pixel into the first pixel
  EXPECT_EQ(NormalizedAbsoluteCoordinate(10, 0, 0), 0);     // no screen at all
  EXPECT_EQ(NormalizedAbsoluteCoordinate(10, 0, -5), 0);
}

}  // namespace
}  // namespace tunzo
