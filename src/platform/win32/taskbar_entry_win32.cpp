#include "platform/win32/taskbar_entry_win32.h"

#include "platform/win32/startup_error_win32.h"

namespace tunzo::win32 {
namespace {

constexpr char kClassName[] = "TunzoTaskbarEntry";
// Caption, system menu and minimize box give the entry its usual menu
// (restore, minimize, close); the size of zero keeps it out of sight.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
// Activation passed on to the main window, after the entry's own
// activation has finished.
constexpr UINT kActivateMainWindow = WM_APP + 1;

constexpr WORD kIconResource = 1;

void RegisterClassOnce(HINSTANCE instance, WNDPROC procedure) {
  static const bool registered = [&] {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    window_class.lpszClassName = kClassName;
    return ::RegisterClassExA(&window_class) != 0;
  }();
  if (!registered) throw StartupError("The taskbar entry's class cannot be registered");
}

}  // namespace

TaskbarEntry::TaskbarEntry(HINSTANCE instance) {
  RegisterClassOnce(instance, &TaskbarEntry::WindowProc);
  const HWND window = ::CreateWindowExA(0, kClassName, "", kStyle, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) throw StartupError("The taskbar entry cannot be created");
  ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  window_ = UniqueWindow(window);
}

void TaskbarEntry::Show(const std::string& title) {
  ::SetWindowTextA(window_.Get(), title.c_str());
  // SetWindowPos rather than ShowWindow: Windows applies the program's start
  // request (STARTUPINFO) to the first ShowWindow call, which belongs to the
  // main window.
  ::SetWindowPos(window_.Get(), nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TaskbarEntry::Minimize() { ::ShowWindow(window_.Get(), SW_SHOWMINNOACTIVE); }

LRESULT CALLBACK TaskbarEntry::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TaskbarEntry*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  const HWND main_window = self != nullptr ? self->main_window_ : nullptr;
  if (main_window != nullptr) {
    switch (message) {
      case WM_SIZE:
        // Windows hides an owned window with its minimized owner only on
        // some paths (and Wine on none): do it here, for every path.
        if (wparam == SIZE_MINIMIZED && ::IsWindowVisible(main_window)) {
          ::ShowWindow(main_window, SW_HIDE);
          self->main_window_hidden_ = true;
        } else if (wparam == SIZE_RESTORED && self->main_window_hidden_) {
          self->main_window_hidden_ = false;
          ::ShowWindow(main_window, SW_SHOW);
        }
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && !::IsIconic(window)) ::PostMessageA(window, kActivateMainWindow, 0, 0);
        return 0;
      case kActivateMainWindow: {
        // The main window, or the box that holds it disabled.
        const HWND target = ::GetLastActivePopup(main_window);
        if (::IsWindowVisible(target) && ::IsWindowEnabled(target)) ::SetActiveWindow(target);
        return 0;
      }
      case WM_CLOSE:
        ::PostMessageA(main_window, WM_CLOSE, 0, 0);
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace tunzo::win32
