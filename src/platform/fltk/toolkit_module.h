// What the program asks of its toolkit module: the shown main window and the
// error boxes. The module (FLTK and everything it pulls in: fonts, images,
// compression) is loaded only when a window or box is first shown, so an
// unattended run that succeeds maps none of it. Program and module come from
// the same build; the module refuses a program of another version.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/form_layout.h"
#include "core/geometry.h"
#include "platform.h"

namespace tunzo {

// The main window with its controls, as the user sees it.
class ShownForm {
 public:
  virtual ~ShownForm() = default;
  // Maps the window at the place it was built for.
  virtual void Show() = 0;
  virtual bool Shown() const = 0;
  virtual void Hide() = 0;
  // The X window, once shown.
  virtual Window XWindow() const = 0;
  // Dispatches events (and so the click handler) until the window is closed.
  virtual void RunWhileShown() = 0;
  // The text of the named edit field; none when control names no field.
  virtual std::optional<std::string> FieldText(std::string_view control) const = 0;
  virtual void SetFieldText(std::string_view control, const std::string& text) = 0;
};

class Toolkit {
 public:
  // Builds the window, hidden, with its client area at origin and scaled for
  // the screen's resolution. title is the application's title (the icon name
  // taskbars show).
  virtual std::unique_ptr<ShownForm> BuildForm(const FormLayout& layout, ScreenPoint origin,
                                               const std::string& title, const ClickHandler& on_click) = 0;
  // Shows the box and returns when the user has closed it. owner, when
  // shown, takes no input meanwhile and the box stands over it; without one
  // the box is centred on the screen.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text, ShownForm* owner) = 0;
  // Hides (false) or shows (true) the pointer once; calls in pairs balance.
  // Only the window's buttons do, so XFixes is loaded with the window.
  virtual void ShowCursor(bool show) = 0;

 protected:
  ~Toolkit() = default;  // the module keeps it for the life of the process
};

// The module's one entry: starts the toolkit on the program's own X
// connection and returns it, or null when program_version is not the
// module's own.
extern "C" {
using OpenToolkitFunction = Toolkit* (*)(const char* program_version, Display* display);
}
inline constexpr char kOpenToolkitSymbol[] = "tunzo_open_toolkit";

}  // namespace tunzo
