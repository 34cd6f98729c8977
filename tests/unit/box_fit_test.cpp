#include "core/box_fit.h"

#include <gtest/gtest.h>

namespace tunzo {
namespace {

const PixelRect kWorkArea{0, 0, 1280, 1024};

// A box laid out for a one-line text of 5,800 pixels, 114 high, as a system
// lays out a 1,500-character line: frame and icon 60 pixels, the button's
// row 50 below the text.
const BoxParts kWide{{-2290, 455, 3570, 569}, {-2230, 480, 3570, 519}, {617, 532, 669, 558}};

// The text's height at a width: 5,800 x 13 pixels of text, wrapped.
int WrappedHeight(int width) { return (5800 + width - 1) / width * 13; }

TEST(BoxFitTest, ABoxThatFitsStaysAsItIs) {
  const BoxParts small{{500, 400, 780, 520}, {560, 430, 760, 460}, {600, 480, 680, 505}};
  EXPECT_EQ(FitBoxIntoWorkArea(small, kWorkArea, WrappedHeight), std::nullopt);
}

TEST(BoxFitTest, AWideBoxWrapsItsTextWithinTheWorkArea) {
  const auto fitted = FitBoxIntoWorkArea(kWide, kWorkArea, WrappedHeight);
  ASSERT_TRUE(fitted);
  EXPECT_FALSE(fitted->scrolls);
  const BoxParts& parts = fitted->parts;
  // As wide as the work area less its margins; the text 60 pixels less.
  EXPECT_EQ(parts.box.left, 8);
  EXPECT_EQ(parts.box.right, 1272);
  EXPECT_EQ(parts.text.Width(), 1264 - 60);
  EXPECT_EQ(parts.text.Height(), WrappedHeight(1204));
  EXPECT_EQ(parts.text.left - parts.box.left, 60);
  EXPECT_EQ(parts.text.top - parts.box.top, 25);
  // Taller by the text's new lines, centred where it stood.
  EXPECT_EQ(parts.box.Height(), 114 - 39 + WrappedHeight(1204));
  EXPECT_EQ((parts.box.top + parts.box.bottom) / 2, (455 + 569) / 2);
  // The button keeps its size, its distance from the bottom and from the
  // box's centre (3 pixels right of it).
  EXPECT_EQ(parts.button.Width(), 52);
  EXPECT_EQ(parts.box.bottom - parts.button.bottom, 569 - 558);
  EXPECT_EQ((parts.button.left + parts.button.right) - (parts.box.left + parts.box.right), 6);
}

TEST(BoxFitTest, ATallTextScrollsAndTheButtonStaysOnTheScreen) {
  // 20,000 characters: far more lines than the screen holds.
  const auto fitted = FitBoxIntoWorkArea(kWide, kWorkArea, [](int width) { return 20000 * 7 / width * 13; });
  ASSERT_TRUE(fitted);
  EXPECT_TRUE(fitted->scrolls);
  EXPECT_EQ(fitted->parts.box, (PixelRect{8, 8, 1272, 1016}));
  EXPECT_EQ(fitted->parts.text.bottom, 1016 - (569 - 519));
  EXPECT_EQ(fitted->parts.button.bottom, 1016 - (569 - 558));
}

TEST(BoxFitTest, ABoxOffTheWorkAreaMovesIntoIt) {
  // Fits in size, but stands partly below a taskbar at the bottom.
  const BoxParts low{{500, 900, 780, 1020}, {560, 930, 760, 960}, {600, 980, 680, 1005}};
  const auto fitted = FitBoxIntoWorkArea(low, {0, 0, 1280, 984}, [](int) { return 30; });
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->parts.box, (PixelRect{500, 856, 780, 976}));
  EXPECT_EQ(fitted->parts.text, (PixelRect{560, 886, 760, 916}));
  EXPECT_EQ(fitted->parts.button, (PixelRect{600, 936, 680, 961}));
}

}  // namespace
}  // namespace tunzo
