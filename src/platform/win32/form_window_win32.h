// The main window on Windows: a window of its own registered class, created
// hidden at its designed place, with real BUTTON and EDIT controls laid out
// and scaled as the layout says, owned by the taskbar entry. The controls
// are made when the window is first shown: an unattended run, which never
// shows it, does without them (under Wine they cost it about 50 ms).
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/layout_scale.h"
#include "platform.h"
#include "platform/win32/form_font_win32.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/taskbar_entry_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

class FormWindowWin32 : public FormWindow {
 public:
  // Creates the window hidden; raises StartupError when Windows
  // refuses to create it. layout (and what it refers to) must outlive the
  // window.
  FormWindowWin32(HINSTANCE instance, const FormLayout& layout);
  // The window procedure holds this object's address: it stays in place.
  FormWindowWin32(const FormWindowWin32&) = delete;
  FormWindowWin32& operator=(const FormWindowWin32&) = delete;

  // Screen pixels of the client area's top-left corner, also while hidden.
  ScreenPoint ClientOrigin() const override;
  void Hide() override;
  // The text of the named control; empty text for a name it does not have
  // (and before the window was first shown).
  std::string ControlText(std::string_view control) const override;
  void SetControlText(std::string_view control, const std::string& text) override;

  HWND Handle() const { return window_.Get(); }

  // Shows the window as the program's start request asks (normal,
  // maximized, or minimized without activation), with a taskbar entry
  // titled title, and dispatches messages until the user closes it. Clicks
  // of its buttons, by mouse, Enter or Space, go to on_click.
  void RunEventLoop(const std::string& title, const ClickHandler& on_click);

 private:
  struct Control {
    std::string name;
    HWND window;
    int id;
    bool is_button;
  };

  void CreateControls();
  void ShowAsStartRequested(const std::string& title);
  const Control* FindControl(std::string_view name) const;
  const Control* FindButton(int id) const;
  const Control* FindButton(HWND window) const;
  void Click(const Control& button);
  // After the window moved to a monitor of another resolution: the system
  // has rescaled the frame; the window keeps its top-left corner and the
  // client area its size as created.
  void KeepPlaceAndClientSize();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // Declared in the order they must outlive one another: the font outlives
  // the controls that use it, the taskbar entry the window it owns.
  HINSTANCE instance_;
  FormLayout layout_;
  FormFont font_;
  ScaledForm scaled_;
  TaskbarEntry taskbar_entry_;
  UniqueWindow window_;
  std::vector<Control> controls_;  // in tab order; destroyed with window_
  // The control that has the focus when the window becomes active again.
  HWND focus_ = nullptr;
  const ClickHandler* on_click_ = nullptr;
  // An exception a click handler let through: it must not unwind through
  // the system's frames of the window procedure, so it ends the loop and is
  // raised again from there.
  std::exception_ptr escaped_error_;
};

}  // namespace tunzo::win32
