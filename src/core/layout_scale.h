// Scaling the window's layout to the screen's resolution.
//
// The layout is drawn for 96 pixels per inch with a text height of 13
// pixels. At another resolution the font height grows by resolution / 96;
// when the scaled font's measured text height then differs from 13, the
// client area and every control's place and size grow by that height / 13,
// rounded to the nearest pixel. The window's place on the screen is never
// scaled, and neither are client points.
#pragma once

#include <string_view>
#include <vector>

#include "core/form_layout.h"

namespace tunzo {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRounded(int a, int b, int c);

// The font height (negative: character height in pixels) at a resolution.
int ScaledFontHeight(const FormLayout& layout, int dpi);

struct ControlRect {
  std::string_view name;
  int left;
  int top;
  int width;
  int height;
};

struct ScaledForm {
  int client_width;
  int client_height;
  std::vector<ControlRect> controls;  // in the layout's order
};

// The client area and control rectangles for a measured text height.
ScaledForm ScaleForm(const FormLayout& layout, int text_height);

}  // namespace tunzo

namespace tunzo {

// A screen's resolution in pixels per inch from its size, rounded; 96 when
// the size in millimetres is unknown (0 or less).
int DotsPerInch(int pixels, int millimeters);

// The text height to scale the layout by when the platform's font is not the
// one the layout was drawn with: the design height grown as the platform's
// own text height grew from the design resolution to this one. At the design
// resolution it is the design height, so the layout keeps its designed size.
int EquivalentTextHeight(const FormLayout& layout, int text_height_now, int text_height_at_design);

}  // namespace tunzo
