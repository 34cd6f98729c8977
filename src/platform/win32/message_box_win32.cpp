#include "platform/win32/message_box_win32.h"

#include "core/box_fit.h"
#include "core/text_wrap.h"
#include "platform/win32/ansi_text_win32.h"
#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {
namespace {

std::string ClassNameOf(HWND window) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

PixelRect ScreenRectOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

struct BoxControls {
  HWND text = nullptr;    // the static control that holds the message
  HWND button = nullptr;  // the first (here: the only) button
};

BOOL CALLBACK NoteControl(HWND child, LPARAM context) {
  auto* controls = reinterpret_cast<BoxControls*>(context);
  const std::string kind = ClassNameOf(child);
  const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
  if (_stricmp(kind.c_str(), "Button") == 0 && controls->button == nullptr) controls->button = child;
  // The icon is a static control too, without text.
  if (_stricmp(kind.c_str(), "Static") == 0 && (style & SS_TYPEMASK) != SS_ICON &&
      ::GetWindowTextLengthA(child) > 0 && controls->text == nullptr) {
    controls->text = child;
  }
  return TRUE;
}

// Measures text in the box's font, as its controls draw it.
class TextMeasure {
 public:
  TextMeasure(HWND control, HFONT font) : control_(control), dc_(::GetDC(control)) {
    previous_ = ::SelectObject(dc_, font);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc_, &metrics);
    line_height_ = metrics.tmHeight;
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  ~TextMeasure() {
    ::SelectObject(dc_, previous_);
    ::ReleaseDC(control_, dc_);
  }
  int Width(std::string_view piece) const {
    SIZE size{};
    ::GetTextExtentPoint32A(dc_, piece.data(), static_cast<int>(piece.size()), &size);
    return size.cx;
  }
  int LineHeight() const { return line_height_; }
  // The text's lines at a width.
  std::vector<std::string> Lines(const std::string& text, int width) const {
    return WrapText(text, width, [this](std::string_view piece) { return Width(piece); }, AnsiCharacterLength);
  }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ previous_;
  int line_height_ = 0;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += "\r\n";
    joined += line;
  }
  return joined;
}

// Places a child of box at a screen rectangle.
void PlaceChild(HWND box, HWND child, const PixelRect& on_screen) {
  POINT corner{on_screen.left, on_screen.top};
  ::ScreenToClient(box, &corner);
  ::SetWindowPos(child, nullptr, corner.x, corner.y, on_screen.Width(), on_screen.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A read-only edit control for the static control's place, a child of box
// (which destroys it when it closes), hidden until it shows lines already
// broken to fit its width: the static control can neither break a word nor
// scroll. Lines are measured with the view's own font and device context.
// ES_AUTOHSCROLL keeps the control from breaking them again by its own
// measure: each line given is one row.
HWND MakeTextView(HWND box, HFONT font, bool scrolls) {
  const DWORD style =
      WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY | (scrolls ? WS_VSCROLL : 0);
  const HWND view = ::CreateWindowExA(0, "EDIT", nullptr, style, 0, 0, 0, 0, box, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
  if (view == nullptr) return nullptr;
  ::SendMessageA(view, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageA(view, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  ::SendMessageA(view, EM_SETLIMITTEXT, 0, 0);  // no limit below the system's own
  return view;
}

void FitIntoWorkArea(HWND box) {
  BoxControls controls;
  ::EnumChildWindows(box, NoteControl, reinterpret_cast<LPARAM>(&controls));
  if (controls.text == nullptr || controls.button == nullptr) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoA(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const PixelRect work_area{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
  const BoxParts shown{ScreenRectOf(box), ScreenRectOf(controls.text), ScreenRectOf(controls.button)};

  std::string exact(static_cast<std::size_t>(::GetWindowTextLengthA(controls.text)) + 1, '\0');
  exact.resize(static_cast<std::size_t>(::GetWindowTextA(controls.text, exact.data(), static_cast<int>(exact.size()))));
  // The edit control expands a tab to its own tab stops, far wider than
  // GetTextExtentPoint32A measures it: blanks stand in for tabs in the lines
  // measured and in the lines shown alike.
  const std::string text = BlanksForTabs(exact, AnsiCharacterLength);
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(controls.text, WM_GETFONT, 0, 0));
  // The view: with a scrollbar or without, known only once the text is
  // measured; made either way, and the one not needed destroyed.
  UniqueWindow plain_view(MakeTextView(box, font, false));
  UniqueWindow scrolling_view(MakeTextView(box, font, true));
  if (!plain_view || !scrolling_view) return;
  const TextMeasure measure(plain_view.Get(), font);
  const auto fitted = FitBoxIntoWorkArea(shown, work_area, [&](int width) {
    return static_cast<int>(measure.Lines(text, width).size()) * measure.LineHeight();
  });
  if (!fitted) return;

  // The box's children are placed in its client area, which moves with it:
  // the box first.
  const BoxParts& parts = fitted->parts;
  ::SetWindowPos(box, nullptr, parts.box.left, parts.box.top, parts.box.Width(), parts.box.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceChild(box, controls.button, parts.button);
  // A scrolling text gives its scrollbar's room up from its lines.
  const int line_width = parts.text.Width() - (fitted->scrolls ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
  const HWND view = fitted->scrolls ? scrolling_view.Release() : plain_view.Release();
  PlaceChild(box, view, parts.text);
  ::SetWindowTextA(view, Joined(measure.Lines(text, line_width)).c_str());
  ::ShowWindow(view, SW_SHOWNA);
  // The static control keeps the exact text, hidden.
  ::ShowWindow(controls.text, SW_HIDE);
}

// The hook of this thread while its message box is being made: fits the
// first dialog box once it has laid itself out (its WM_INITDIALOG has
// returned), before it shows, then leaves every other window alone.
bool box_fitted = false;

LRESULT CALLBACK FitWhenLaidOut(int code, WPARAM w_param, LPARAM l_param) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(l_param);
  if (code == HC_ACTION && !box_fitted && message->message == WM_INITDIALOG &&
      ClassNameOf(message->hwnd) == "#32770") {
    box_fitted = true;
    FitIntoWorkArea(message->hwnd);
  }
  return ::CallNextHookEx(nullptr, code, w_param, l_param);
}

}  // namespace

int MessageBoxWithinWorkArea(HWND owner, const std::string& text, const char* caption, UINT type) {
  box_fitted = false;
  const UniqueHook hook(::SetWindowsHookExA(WH_CALLWNDPROCRET, FitWhenLaidOut, nullptr, ::GetCurrentThreadId()));
  return ::MessageBoxA(owner, text.c_str(), caption, type);
}

}  // namespace tunzo::win32
