// The window's font at the display's resolution, and the text height it
// measures, which decides how far the layout is scaled.
#pragma once

#include "core/form_layout.h"
#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {

struct FormFont {
  UniqueFont font;
  int dpi;          // the system's pixels per inch the height was scaled for
  int text_height;  // the font's measured text height (tmHeight), in pixels
};

// The layout's font (face and height as designed for 96 pixels per inch)
// grown by the system resolution over 96. Raises StartupError when
// Windows can make no font at all.
FormFont CreateFormFont(const FormLayout& layout);

}  // namespace tunzo::win32
