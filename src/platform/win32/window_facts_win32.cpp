// Which top-level window is under a screen point: the desktop's answer,
// kept apart from its pointer and process calls.
#include "platform/win32/desktop_win32.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/windows_api.h"

#include <string>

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

std::string ProgramOf(DWORD process_id) {
  const UniqueKernelObject process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return {};
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length)) return {};
  return Utf8FromWide(path.data(), static_cast<int>(length));
}

}  // namespace

std::optional<WindowFacts> DesktopWin32::TopLevelWindowAt(ScreenPoint point) {
  const HWND child = ::WindowFromPoint(POINT{point.x, point.y});
  if (child == nullptr) return std::nullopt;
  const HWND window = ::GetAncestor(child, GA_ROOT);
  if (window == nullptr) return std::nullopt;
  WindowFacts facts;
  facts.class_name = ClassOf(window);
  facts.title = TitleOf(window);
  DWORD process_id = 0;
  if (::GetWindowThreadProcessId(window, &process_id) != 0 && process_id != 0) {
    facts.process_id = process_id;
    facts.program = ProgramOf(process_id);
  }
  return facts;
}

}  // namespace tunzo::win32
