// The main window on Windows: a window of its own registered class, created
// hidden at its designed place with the client area the layout asks for.
#pragma once

#include "platform/win32/windows_api.h"

#include <exception>
#include <string>

#include "platform/platform.h"
#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {

class FormWindowWin32 : public FormWindow {
 public:
  // Creates the window hidden; raises std::runtime_error when Windows
  // refuses to create it.
  FormWindowWin32(HINSTANCE instance, const FormLayout& layout);

  // Screen pixels of the client area's top-left corner, also while hidden.
  ScreenPoint ClientOrigin() const override;
  void Hide() override;
  std::string ControlText(std::string_view control) const override;
  void SetControlText(std::string_view control, const std::string& text) override;

  HWND Handle() const { return window_.Get(); }

  // Shows the window and dispatches messages until the user closes it;
  // clicks of its buttons go to on_click.
  void RunEventLoop(const ClickHandler& on_click);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  UniqueWindow window_;
  const ClickHandler* on_click_ = nullptr;
  // An exception a click handler let through: it must not unwind through
  // the system's frames of the window procedure, so it ends the loop and is
  // raised again from there.
  std::exception_ptr escaped_error_;
};

}  // namespace tunzo::win32
