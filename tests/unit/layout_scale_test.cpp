#include "core/layout_scale.h"

#include <gtest/gtest.h>

#include "ui/Unit1.h"

namespace tunzo {
namespace {

TEST(LayoutScale, FontHeightFollowsTheResolution) {
  const struct {
    int dpi;
    int font_height;
  } cases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};  // -13.75 and -16.5 round away from zero
  for (const auto& c : cases) EXPECT_EQ(ScaledFontHeight(Form1Layout(), c.dpi), c.font_height) << c.dpi;
}

TEST(LayoutScale, ClientAreaAndControlsFollowTheTextHeight) {
  // Text heights a Windows system reports for the scaled font at 96, 120,
  // 144 and 192 dpi.
  const struct {
    int text_height;
    int client_width, client_height;
    ControlRect bitbtn1;  // designed at 268, 8, 75 x 25
    ControlRect edit2;    // designed at 192, 132, 121 x 21
  } cases[] = {
      {13, 455, 189, {"BitBtn1", 268, 8, 75, 25}, {"Edit2", 192, 132, 121, 21}},
      {16, 560, 233, {"BitBtn1", 330, 10, 92, 31}, {"Edit2", 236, 162, 149, 26}},
      {20, 700, 291, {"BitBtn1", 412, 12, 115, 38}, {"Edit2", 295, 203, 186, 32}},
      {26, 910, 378, {"BitBtn1", 536, 16, 150, 50}, {"Edit2", 384, 264, 242, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text_height);
    const ScaledForm form = ScaleForm(Form1Layout(), c.text_height);
    EXPECT_EQ(form.client_width, c.client_width);
    EXPECT_EQ(form.client_height, c.client_height);
    ASSERT_EQ(form.controls.size(), 9u);
    const ControlRect& b = form.controls[0];
    const ControlRect& e = form.controls[3];
    EXPECT_EQ(std::tie(b.name, b.left, b.top, b.width, b.height),
              std::tie(c.bitbtn1.name, c.bitbtn1.left, c.bitbtn1.top, c.bitbtn1.width, c.bitbtn1.height));
    EXPECT_EQ(std::tie(e.name, e.left, e.top, e.width, e.height),
              std::tie(c.edit2.name, c.edit2.left, c.edit2.top, c.edit2.width, c.edit2.height));
  }
}

TEST(LayoutScale, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDivRounded(-11, 120, 96), -14);
  EXPECT_EQ(MulDivRounded(11, 120, 96), 14);
  EXPECT_EQ(MulDivRounded(1, 1, 2), 1);
  EXPECT_EQ(MulDivRounded(-1, 1, 2), -1);
  EXPECT_EQ(MulDivRounded(8, 16, 13), 10);  // 9.85
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

TEST(LayoutScale, ResolutionAndEquivalentTextHeight) {
  EXPECT_EQ(DotsPerInch(1920, 508), 96);
  EXPECT_EQ(DotsPerInch(2560, 338), 192);
  EXPECT_EQ(DotsPerInch(1024, 0), 96);
  // A font 14 pixels high at 96 dpi and 28 at 192 dpi scales like 13 to 26.
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 14, 14), 13);
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 28, 14), 26);
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 17, 14), 16);
}

}  // namespace
}  // namespace tunzo
