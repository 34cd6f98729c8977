// The error box: a small modal window with an error icon, the text and an
// OK button.
#pragma once

#include <string>

class Fl_Window;

namespace tunzo {

// Shows the box and returns when the user has closed it (OK, Enter, Escape
// or the window's close button). owner, when shown, takes no input meanwhile
// and the box stands over it; without one the box is centred on the screen.
void ShowErrorBox(const std::string& caption, const std::string& text, Fl_Window* owner);

// Text as a widget label shows it: line ends as line feeds, "@" doubled so
// that it is not taken for a symbol.
std::string AsLabelText(const std::string& text);

}  // namespace tunzo
