// Which top-level window is under a screen point: the desktop's answer,
// kept apart from its pointer and process calls.
#include "platform/win32/desktop_win32.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/windows_api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tunzo::win32 {
namespace {

// UTF-16 from the system as UTF-8, the printed text's encoding; unpaired
// surrogates become U+FFFD.
std::string Utf8FromWide(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::string ClassOf(HWND window) {
  wchar_t name[257] = {};  // class names are at most 256 characters
  return Utf8FromWide(name, ::GetClassNameW(window, name, 257));
}

std::string TitleOf(HWND window) {
  // Another process's window's text is read from the system, without a
  // message to that process: a program that hangs cannot hang this call.
  std::wstring title(1024, L'\0');
  const int length = ::GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  return Utf8FromWide(title.data(), length);
}

std::string ProgramOf(HANDLE process) {
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process, 0, path.data(), &length)) return {};
  return Utf8FromWide(path.data(), static_cast<int>(length));
}

// The mandatory label's relative id (0x2000 medium, 0x3000 high) of a
// process's token; nothing where the token or its label cannot be read.
std::optional<std::uint32_t> IntegrityLevelOf(HANDLE process) {
  HANDLE raw_token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &raw_token)) return std::nullopt;
  const UniqueKernelObject token(raw_token);
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size < sizeof(TOKEN_MANDATORY_LABEL) || size > 4096) return std::nullopt;
  // DWORD-aligned storage for the label and the SID it points into.
  std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (!::GetTokenInformation(token.Get(), TokenIntegrityLevel, buffer.data(), size, &size)) return std::nullopt;
  const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
  PSID sid = label->Label.Sid;
  if (sid == nullptr || !::IsValidSid(sid)) return std::nullopt;
  const UCHAR count = *::GetSidSubAuthorityCount(sid);
  if (count == 0) return std::nullopt;
  return static_cast<std::uint32_t>(*::GetSidSubAuthority(sid, count - 1));
}

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
      ScreenRect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top});
  return reinterpret_cast<std::vector<ScreenRect>*>(list)->size() < 64;
}

}  // namespace

std::optional<ScreenFacts> DesktopWin32::Screen() const {
  ScreenFacts screen;
  screen.width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
  if (const HDC dc = ::GetDC(nullptr)) {
    screen.dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
  }
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&screen.monitors));
  return screen;
}

WindowRules DesktopWin32::WindowMatchRules() const {
  return WindowRules{true, IntegrityLevelOf(::GetCurrentProcess())};
}

std::optional<WindowFacts> DesktopWin32::TopLevelWindowAt(ScreenPoint point) {
  const HWND child = ::WindowFromPoint(POINT{point.x, point.y});
  if (child == nullptr) return std::nullopt;
  const HWND window = ::GetAncestor(child, GA_ROOT);
  // The desktop window itself (class #32769, where no shell draws one of
  // its own) is nobody's window: the bare desktop, as on X11 the root.
  if (window == nullptr || window == ::GetDesktopWindow()) return std::nullopt;
  WindowFacts facts;
  facts.class_name = ClassOf(window);
  facts.title = TitleOf(window);
  DWORD process_id = 0;
  if (::GetWindowThreadProcessId(window, &process_id) != 0 && process_id != 0) {
    facts.process_id = process_id;
    // A process of a higher integrity level still lets a limited query
    // through, which is how its level is known at all.
    const UniqueKernelObject process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (process) {
      facts.program = ProgramOf(process.Get());
      facts.integrity_level = IntegrityLevelOf(process.Get());
    }
  }
  return facts;
}

}  // namespace tunzo::win32
