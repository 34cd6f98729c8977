// The error box: a small modal window with an error icon, the text and an
// OK button, always within the screen's work area.
#pragma once

#include <string>

class Fl_Window;

namespace tunzo {

// Shows the box and returns when the user has closed it (OK, Enter, Escape
// or the window's close button). owner, when shown, takes no input meanwhile
// and the box stands over it; without one the box is centred on the screen.
// The box never outgrows the screen's work area: the text wraps at the
// box's width (a word too long for a line is broken at the edge), and a text
// taller than the screen scrolls, so OK is always on the screen.
void ShowErrorBox(const std::string& caption, const std::string& text, Fl_Window* owner);

}  // namespace tunzo
