#include "platform/win32/form_font_win32.h"

#include <string>

#include "core/layout_scale.h"
#include "platform/win32/startup_error_win32.h"

namespace tunzo::win32 {
namespace {

// The system resolution: GetDpiForSystem where Windows has it (10 1607 and
// later), else the screen's logical pixels per inch, which is the same
// figure for a program that declares itself resolution-aware.
int SystemDpi(HDC screen) {
  using GetDpiForSystemFunction = UINT(WINAPI*)();
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto get_dpi_for_system = user32 == nullptr ? nullptr
                                                    : reinterpret_cast<GetDpiForSystemFunction>(reinterpret_cast<void*>(
                                                          ::GetProcAddress(user32, "GetDpiForSystem")));
  if (get_dpi_for_system != nullptr) return static_cast<int>(get_dpi_for_system());
  return ::GetDeviceCaps(screen, LOGPIXELSY);
}

}  // namespace

FormFont CreateFormFont(const FormLayout& layout) {
  const ScreenDC screen;
  const int dpi = SystemDpi(screen.Get());
  const std::string face(layout.font_name);
  UniqueFont font(::CreateFontA(ScaledFontHeight(layout, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  if (!font) throw StartupError("The window's font cannot be made");

  const HGDIOBJ previous = ::SelectObject(screen.Get(), font.Get());
  TEXTMETRICA metrics{};
  const bool measured = ::GetTextMetricsA(screen.Get(), &metrics) != FALSE;
  ::SelectObject(screen.Get(), previous);
  // Unmeasurable (never seen): keep the layout as drawn.
  const int text_height = measured ? static_cast<int>(metrics.tmHeight) : layout.design_text_height;
  return {std::move(font), dpi, text_height};
}

}  // namespace tunzo::win32
