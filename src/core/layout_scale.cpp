/*
 * Does the layout's arithmetic in integers, with MulDivRounded behind each scaled size.
 * ScaledFontHeight comes first; the text height measured with that font, or the one from
 * EquivalentTextHeight, then goes to ScaleForm.
 */
#include "core/layout_scale.h"

#include <cstdint>
#include <cstdlib>

namespace tunzo {

int MulDivRounded(int a, int b, int c) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  // Adding half the divisor to the magnitude before dividing rounds it, and the sign is put back
  // after: 5 / 2 gives (5 + 1) / 2 = 3, and -5 / 2 gives -3. c must not be 0.
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScaledFontHeight(const FormLayout& layout, int dpi) {
  return MulDivRounded(layout.font_height, dpi, layout.design_dpi);
}

ScaledForm ScaleForm(const FormLayout& layout, int text_height) {
  const auto scale = [&](int value) {
    return text_height == layout.design_text_height ? value
                                                    : MulDivRounded(value, text_height, layout.design_text_height);
  };
  ScaledForm form{scale(layout.client_width), scale(layout.client_height), {}};
  for (const ControlLayout& control : layout.controls) {
    form.controls.push_back(
        {control.name, scale(control.left), scale(control.top), scale(control.width), scale(control.height)});
  }
  return form;
}

}  // namespace tunzo

namespace tunzo {

int DotsPerInch(int pixels, int millimeters) {
  if (millimeters <= 0) return 96;
  // An inch is 25.4 mm, so both sides are taken times ten to stay whole: 1920 pixels over 508 mm
  // give 487680 / 5080 = 96.
  return MulDivRounded(pixels, 254, millimeters * 10);
}

int EquivalentTextHeight(const FormLayout& layout, int text_height_now, int text_height_at_design) {
  if (text_height_at_design <= 0 || text_height_now == text_height_at_design) return layout.design_text_height;
  return MulDivRounded(layout.design_text_height, text_height_now, text_height_at_design);
}

}  // namespace tunzo
