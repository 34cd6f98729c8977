// The main window on X11.
//
// At start-up only a hidden top-level X window stands at the designed place,
// so that the window manager can tell the frame it would draw. The visible
// window with its controls is built by the toolkit module when the
// interactive mode shows it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "core/form_layout.h"
#include "platform.h"
#include "platform/x11/hidden_window_x11.h"
#include "platform/fltk/toolkit_module.h"

namespace tunzo {

class FormWindowX11 : public FormWindow {
 public:
  FormWindowX11(Display* display, const FormLayout& layout);
  ~FormWindowX11() override;

  // Screen pixels. Hidden: the designed outer corner plus the frame the
  // window manager would draw; shown: where the client area is now.
  ScreenPoint ClientOrigin() const override;
  void Hide() override;
  std::string ControlText(std::string_view control) const override;
  void SetControlText(std::string_view control, const std::string& text) override;

  // Shows the window and runs the event loop until the user closes it.
  void RunUntilClosed(Toolkit& toolkit, const std::string& title, const ClickHandler& on_click);
  // The visible window, or null before it is built.
  ShownForm* Shown() const { return window_.get(); }

 private:
  Display* display_;
  const FormLayout& layout_;
  std::unique_ptr<HiddenWindowX11> hidden_window_;
  ScreenPoint hidden_origin_;  // the hidden window's, kept after it is gone
  std::unique_ptr<ShownForm> window_;
};

}  // namespace tunzo
