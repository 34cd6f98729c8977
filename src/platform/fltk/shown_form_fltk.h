// The main window as FLTK shows it: its controls placed and scaled from the
// layout, clicks reported by control name.
#pragma once

#include "platform/fltk/toolkit_module.h"

class Fl_Window;

namespace tunzo {

std::unique_ptr<ShownForm> BuildShownForm(const FormLayout& layout, ScreenPoint origin, int dpi,
                                          const std::string& title, const ClickHandler& on_click);

// The FLTK window of a form BuildShownForm made; null for none.
Fl_Window* WidgetOf(ShownForm* form);

}  // namespace tunzo
