#include "platform/win32/form_window_win32.h"

#include <stdexcept>

namespace tunzo::win32 {
namespace {

constexpr char kWindowClassName[] = "TForm1";
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;  // single fixed border, close box only
constexpr DWORD kFrameExStyle = 0;
constexpr WORD kIconResource = 1;

void RegisterWindowClassOnce(HINSTANCE instance, WNDPROC procedure) {
  static const bool registered = [&] {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    window_class.hIconSm = static_cast<HICON>(::LoadImageA(instance, MAKEINTRESOURCEA(kIconResource), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kWindowClassName;
    return ::RegisterClassExA(&window_class) != 0;
  }();
  if (!registered) throw std::runtime_error("The main window's class cannot be registered");
}

// The outer size that gives the frame a client area of width x height.
SIZE OuterSize(int client_width, int client_height) {
  RECT rect{0, 0, client_width, client_height};
  ::AdjustWindowRectEx(&rect, kFrameStyle, FALSE, kFrameExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

FormWindowWin32::FormWindowWin32(HINSTANCE instance, const FormLayout& layout) {
  RegisterWindowClassOnce(instance, &FormWindowWin32::WindowProc);
  const SIZE outer = OuterSize(layout.client_width, layout.client_height);
  const std::string caption(layout.caption);
  // Never WS_VISIBLE: the unattended run must not show it, not even briefly.
  const HWND window = ::CreateWindowExA(kFrameExStyle, kWindowClassName, caption.c_str(), kFrameStyle, layout.left,
                                        layout.top, outer.cx, outer.cy, nullptr, nullptr, instance, this);
  if (window == nullptr) throw std::runtime_error("The main window cannot be created");
  window_ = UniqueWindow(window);
}

ScreenPoint FormWindowWin32::ClientOrigin() const {
  POINT origin{0, 0};
  ::ClientToScreen(window_.Get(), &origin);
  return {origin.x, origin.y};
}

void FormWindowWin32::Hide() { ::ShowWindow(window_.Get(), SW_HIDE); }

std::string FormWindowWin32::ControlText(std::string_view) const { return {}; }

void FormWindowWin32::SetControlText(std::string_view, const std::string&) {}

void FormWindowWin32::RunEventLoop(const ClickHandler& on_click) {
  on_click_ = &on_click;
  ::ShowWindow(window_.Get(), SW_SHOWNORMAL);
  ::UpdateWindow(window_.Get());
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  on_click_ = nullptr;
  if (escaped_error_) std::rethrow_exception(std::exchange(escaped_error_, nullptr));
}

LRESULT CALLBACK FormWindowWin32::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // The object travels in CreateWindowEx's parameter; from here on every
    // message of this window goes to it.
    auto* self = static_cast<FormWindowWin32*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindowWin32*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->window_.Get() == nullptr) {
    return ::DefWindowProcA(window, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT FormWindowWin32::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // Closing the main window ends the program; the window itself is
      // destroyed with this object.
      ::ShowWindow(window_.Get(), SW_HIDE);
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcA(window_.Get(), message, wparam, lparam);
  }
}

}  // namespace tunzo::win32
