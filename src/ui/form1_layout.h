// The main window's design: what the window is made from, and what the
// checker reads to find where the window would stand.
#pragma once

#include "core/form_layout.h"

namespace tunzo {

// The window's frame and its nine controls, as designed for 96 dpi.
const FormLayout& Form1Layout();

}  // namespace tunzo
