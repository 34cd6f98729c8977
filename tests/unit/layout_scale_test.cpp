/*
 * Checks how Form1Layout is scaled to a screen: the resolution gives the font height, and the
 * height of text in that font gives the client area and the control rectangles. The remaining
 * tests cover the rounding division, the resolution worked out from a screen's size, and the text
 * height that stands for a font of other proportions.
 */
#include "core/layout_scale.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ui/Unit1.h"

namespace tunzo {
namespace {

TEST(LayoutScale, FontHeightFollowsTheResolution) {
  // The heights are negative, which in Windows fonts means the character height without internal
  // leading. Each is -11 * dpi / 96.
  const struct {
    int dpi;
    int font_height;
  } cases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};  // -13.75 and -16.5 round away from zero
  for (const auto& c : cases) EXPECT_EQ(ScaledFontHeight(Form1Layout(), c.dpi), c.font_height) << c.dpi;
}

// Text heights a Windows system reports for the scaled font at 96, 120 and
// 192 dpi; every rectangle as it must come out, in the layout's order.
TEST(LayoutScale, ClientAreaAndControlsFollowTheTextHeight) {
  using Rects = std::vector<std::tuple<std::string_view, int, int, int, int>>;
  // Text 13 high gives the layout's own sizes, and the others are multiplied by text_height / 13.
  // Positions and sizes are rounded separately: at 20 BitBtn1 has left 268 * 20 / 13 = 412 and
  // width 75 * 20 / 13 = 115. Scaling its right edge, 343, to 528 and subtracting would give 116.
  const struct {
    int text_height;
    int client_width, client_height;
    Rects controls;
  } cases[] = {
      {13, 455, 189,
       {{"BitBtn1", 268, 8, 75, 25}, {"BitBtn2", 24, 72, 75, 25}, {"Edit1", 192, 72, 121, 21},
        {"Edit2", 192, 132, 121, 21}, {"BitBtn3", 24, 19, 75, 25}, {"Button1", 316, 71, 45, 25},
        {"Button2", 364, 71, 45, 25}, {"Button3", 316, 143, 45, 25}, {"Button4", 316, 119, 45, 25}}},
      {16, 560, 233,
       {{"BitBtn1", 330, 10, 92, 31}, {"BitBtn2", 30, 89, 92, 31}, {"Edit1", 236, 89, 149, 26},
        {"Edit2", 236, 162, 149, 26}, {"BitBtn3", 30, 23, 92, 31}, {"Button1", 389, 87, 55, 31},
        {"Button2", 448, 87, 55, 31}, {"Button3", 389, 176, 55, 31}, {"Button4", 389, 146, 55, 31}}},
      {20, 700, 291, {{"BitBtn1", 412, 12, 115, 38}, {"BitBtn2", 37, 111, 115, 38}, {"Edit1", 295, 111, 186, 32},
                      {"Edit2", 295, 203, 186, 32}, {"BitBtn3", 37, 29, 115, 38}, {"Button1", 486, 109, 69, 38},
                      {"Button2", 560, 109, 69, 38}, {"Button3", 486, 220, 69, 38}, {"Button4", 486, 183, 69, 38}}},
      {26, 910, 378,
       {{"BitBtn1", 536, 16, 150, 50}, {"BitBtn2", 48, 144, 150, 50}, {"Edit1", 384, 144, 242, 42},
        {"Edit2", 384, 264, 242, 42}, {"BitBtn3", 48, 38, 150, 50}, {"Button1", 632, 142, 90, 50},
        {"Button2", 728, 142, 90, 50}, {"Button3", 632, 286, 90, 50}, {"Button4", 632, 238, 90, 50}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text_height);
    const ScaledForm form = ScaleForm(Form1Layout(), c.text_height);
    EXPECT_EQ(form.client_width, c.client_width);
    EXPECT_EQ(form.client_height, c.client_height);
    Rects controls;
    for (const ControlRect& r : form.controls) controls.emplace_back(r.name, r.left, r.top, r.width, r.height);
    EXPECT_EQ(controls, c.controls);
  }
}

// The negative half tells this rounding from rounding half up, which would turn -0.5 into 0.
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

// The second argument of DotsPerInch is in millimetres: 508 mm are 20 inches, and 1920 / 20 = 96.
// A size of 0 falls back to 96 instead of dividing by it.
TEST(LayoutScale, ResolutionAndEquivalentTextHeight) {
  EXPECT_EQ(DotsPerInch(1920, 508), 96);
  EXPECT_EQ(DotsPerInch(2560, 338), 192);
  EXPECT_EQ(DotsPerInch(1024, 0), 96);
  // A font 14 pixels high at 96 dpi and 28 at 192 dpi scales like 13 to 26.
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 14, 14), 13);
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 28, 14), 26);
  // 17 * 13 / 14 = 15.79, rounded to 16.
  EXPECT_EQ(EquivalentTextHeight(Form1Layout(), 17, 14), 16);
}

}  // namespace
}  // namespace tunzo
