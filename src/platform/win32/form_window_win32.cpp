#include "platform/win32/form_window_win32.h"

#include <algorithm>
#include <utility>

#include "core/layout_scale.h"
#include "platform/win32/startup_error_win32.h"

namespace tunzo::win32 {
namespace {

constexpr char kWindowClassName[] = "TForm1";
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;  // single fixed border, close box only
constexpr DWORD kFrameExStyle = 0;
constexpr WORD kIconResource = 1;
// Control identifiers start above IDOK and IDCANCEL, which the dialog
// keys (Enter in a field, Escape) send: those must click nothing.
constexpr int kFirstControlId = 100;

void RegisterWindowClassOnce(HINSTANCE instance, WNDPROC procedure) {
  static const bool registered = [&] {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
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
  if (!registered) throw StartupError("The main window's class cannot be registered");
}

// The outer size that gives the frame a client area of width x height.
SIZE OuterSize(int client_width, int client_height) {
  RECT rect{0, 0, client_width, client_height};
  ::AdjustWindowRectEx(&rect, kFrameStyle, FALSE, kFrameExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

struct ControlClass {
  const char* name;
  DWORD style;
  DWORD ex_style;
};

// Bitmap buttons carry no image: both kinds of button are plain push
// buttons. No control is the default button.
ControlClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit: return {"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kBitmapButton:
    case ControlKind::kPushButton: break;
  }
  return {"BUTTON", BS_PUSHBUTTON, 0};
}

}  // namespace

FormWindowWin32::FormWindowWin32(HINSTANCE instance, const FormLayout& layout)
    : instance_(instance),
      layout_(layout),
      font_(CreateFormFont(layout)),
      scaled_(ScaleForm(layout, font_.text_height)),
      taskbar_entry_(instance) {
  RegisterWindowClassOnce(instance, &FormWindowWin32::WindowProc);
  const SIZE outer = OuterSize(scaled_.client_width, scaled_.client_height);
  const std::string caption(layout.caption);
  // Never WS_VISIBLE: the unattended run must not show it, not even briefly.
  // The place on the screen is never scaled.
  const HWND window =
      ::CreateWindowExA(kFrameExStyle, kWindowClassName, caption.c_str(), kFrameStyle, layout.left, layout.top,
                        outer.cx, outer.cy, taskbar_entry_.Handle(), nullptr, instance, this);
  if (window == nullptr) throw StartupError("The main window cannot be created");
  window_ = UniqueWindow(window);
  taskbar_entry_.SetMainWindow(window);
}

void FormWindowWin32::CreateControls() {
  if (!controls_.empty()) return;
  // Created in tab order: Tab and Shift+Tab follow the controls' order
  // among the window's children.
  std::vector<std::size_t> order(layout_.controls.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return layout_.controls[a].tab_order < layout_.controls[b].tab_order;
  });

  for (const std::size_t i : order) {
    const ControlLayout& control = layout_.controls[i];
    const ControlRect& place = scaled_.controls[i];
    const ControlClass control_class = ClassOf(control.kind);
    const int id = kFirstControlId + static_cast<int>(i);
    const std::string text(control.text);
    const HWND child = ::CreateWindowExA(
        control_class.ex_style, control_class.name, text.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | control_class.style, place.left, place.top, place.width, place.height,
        window_.Get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (child == nullptr) throw StartupError("A control of the main window cannot be created");
    ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.Get()), FALSE);
    // No length limit: the largest a field can hold.
    if (control.kind == ControlKind::kEdit) ::SendMessageA(child, EM_SETLIMITTEXT, 0, 0);
    controls_.push_back({std::string(control.name), child, id, control.kind != ControlKind::kEdit});
  }
  // When the window first becomes active, the focus is on the first control
  // in tab order.
  if (!controls_.empty()) focus_ = controls_.front().window;
}

ScreenPoint FormWindowWin32::ClientOrigin() const {
  POINT origin{0, 0};
  ::ClientToScreen(window_.Get(), &origin);
  return {origin.x, origin.y};
}

void FormWindowWin32::Hide() { ::ShowWindow(window_.Get(), SW_HIDE); }

std::string FormWindowWin32::ControlText(std::string_view name) const {
  const Control* control = FindControl(name);
  if (control == nullptr) return {};
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(control->window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(control->window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void FormWindowWin32::SetControlText(std::string_view name, const std::string& text) {
  if (const Control* control = FindControl(name)) ::SetWindowTextA(control->window, text.c_str());
}

const FormWindowWin32::Control* FormWindowWin32::FindControl(std::string_view name) const {
  const auto found = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.name == name; });
  return found != controls_.end() ? &*found : nullptr;
}

const FormWindowWin32::Control* FormWindowWin32::FindButton(int id) const {
  const auto found =
      std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.id == id && c.is_button; });
  return found != controls_.end() ? &*found : nullptr;
}

const FormWindowWin32::Control* FormWindowWin32::FindButton(HWND window) const {
  const auto found = std::find_if(controls_.begin(), controls_.end(),
                                  [&](const Control& c) { return c.window == window && c.is_button; });
  return found != controls_.end() ? &*found : nullptr;
}

void FormWindowWin32::ShowAsStartRequested(const std::string& title) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoA(&startup);
  const WORD request = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;

  taskbar_entry_.Show(title);
  if (request == SW_SHOWMINNOACTIVE) {
    // The application starts minimized: its taskbar entry, with the window
    // hidden behind it until the user restores the entry.
    ::ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
    taskbar_entry_.Minimize();
  } else {
    ::ShowWindow(window_.Get(), request == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  ::UpdateWindow(window_.Get());
}

void FormWindowWin32::RunEventLoop(const std::string& title, const ClickHandler& on_click) {
  on_click_ = &on_click;
  CreateControls();
  ShowAsStartRequested(title);
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    // The dialog keys: Tab and Shift+Tab between controls, Enter on a
    // focused button.
    if (::IsDialogMessageA(window_.Get(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  on_click_ = nullptr;
  if (escaped_error_) std::rethrow_exception(std::exchange(escaped_error_, nullptr));
}

void FormWindowWin32::Click(const Control& button) {
  if (on_click_ == nullptr) return;
  try {
    (*on_click_)(button.name);
  } catch (...) {
    escaped_error_ = std::current_exception();
    ::PostQuitMessage(1);
  }
}

void FormWindowWin32::KeepPlaceAndClientSize() {
  // Maximized or minimized, the size is the system's to decide.
  if (::IsZoomed(window_.Get()) || ::IsIconic(window_.Get())) return;
  RECT outer;
  RECT client;
  ::GetWindowRect(window_.Get(), &outer);
  ::GetClientRect(window_.Get(), &client);
  // The frame as it now is, whatever resolution it was drawn for.
  const int frame_width = (outer.right - outer.left) - client.right;
  const int frame_height = (outer.bottom - outer.top) - client.bottom;
  ::SetWindowPos(window_.Get(), nullptr, outer.left, outer.top, scaled_.client_width + frame_width,
                 scaled_.client_height + frame_height, SWP_NOZORDER | SWP_NOACTIVATE);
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
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        if (const Control* button = FindButton(static_cast<int>(LOWORD(wparam)))) Click(*button);
      }
      return 0;
    case DM_GETDEFID: {
      // Enter clicks the focused button, and only that: the dialog manager
      // asks the window which button Enter means.
      const Control* focused = FindButton(::GetFocus());
      return focused != nullptr ? MAKELRESULT(focused->id, DC_HASDEFID) : 0;
    }
    case WM_ACTIVATE:
      // Like a dialog: the focus goes back to the control that had it (at
      // first the first in tab order), not to the window itself.
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focused = ::GetFocus();
        if (focused != nullptr && ::IsChild(window_.Get(), focused)) focus_ = focused;
      } else if (HIWORD(wparam) == 0 && focus_ != nullptr) {
        ::SetFocus(focus_);
      }
      return 0;
    case WM_DPICHANGED:
      // Not the place and size the system suggests: points stay where they
      // were found, on every monitor.
      KeepPlaceAndClientSize();
      return 0;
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
