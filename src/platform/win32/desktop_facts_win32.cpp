#include "platform/win32/desktop_facts_win32.h"

#include "platform/win32/windows_api.h"

#include <wtsapi32.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {
namespace {

struct DesktopTraits {
  using Handle = HDESK;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle desktop) { ::CloseDesktop(desktop); }
};
using UniqueDesktop = UniqueHandle<DesktopTraits>;

std::optional<bool> StationVisible() {
  // The process's own station: not to be closed.
  const HWINSTA station = ::GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (station == nullptr || !::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed)) {
    return std::nullopt;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// A desktop's name, as "Default" or "Winlogon". Each call is a round trip
// to the system, made before every click: a buffer that holds the usual
// names saves asking for the size first.
std::optional<std::wstring> DesktopName(HDESK desktop) {
  std::wstring name(64, L'\0');
  DWORD needed = 0;
  const auto bytes = [&name] { return static_cast<DWORD>(name.size() * sizeof(wchar_t)); };
  if (!::GetUserObjectInformationW(desktop, UOI_NAME, name.data(), bytes(), &needed)) {
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= bytes()) return std::nullopt;
    name.assign(needed / sizeof(wchar_t) + 1, L'\0');
    if (!::GetUserObjectInformationW(desktop, UOI_NAME, name.data(), bytes(), &needed)) return std::nullopt;
  }
  name.resize(std::wcslen(name.c_str()));
  return name;
}

std::optional<bool> ThreadDesktopHasInput() {
  // The thread's own desktop: not to be closed.
  const HDESK own = ::GetThreadDesktop(::GetCurrentThreadId());
  const std::optional<std::wstring> own_name = own != nullptr ? DesktopName(own) : std::nullopt;
  if (!own_name) return std::nullopt;
  // A locked workstation's Winlogon desktop and the secure desktop of an
  // elevation prompt cannot be opened from a user's program at all.
  const UniqueDesktop input(::OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS));
  if (!input) return false;
  const std::optional<std::wstring> input_name = DesktopName(input.Get());
  if (!input_name) return std::nullopt;
  // Both lie in the one visible window station, where a name is unique;
  // names are compared without regard to case, as the system does.
  return ::lstrcmpiW(own_name->c_str(), input_name->c_str()) == 0;
}

// wtsapi32 is not one of the system's known DLLs, so importing it would let
// a copy beside the program be loaded in its place: it is loaded at run time
// from the system folder only, once.
struct SessionQuery {
  decltype(&::WTSQuerySessionInformationW) query = nullptr;
  decltype(&::WTSFreeMemory) free = nullptr;
};

SessionQuery LoadSessionQuery() {
  const HMODULE wtsapi = ::LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (wtsapi == nullptr) return {};
  SessionQuery functions;
  functions.query =
      reinterpret_cast<decltype(functions.query)>(reinterpret_cast<void*>(::GetProcAddress(wtsapi, "WTSQuerySessionInformationW")));
  functions.free = reinterpret_cast<decltype(functions.free)>(reinterpret_cast<void*>(::GetProcAddress(wtsapi, "WTSFreeMemory")));
  if (functions.query == nullptr || functions.free == nullptr) return {};
  return functions;
}

std::optional<bool> SessionConnected() {
  static const SessionQuery session = LoadSessionQuery();
  if (session.query == nullptr) return std::nullopt;
  LPWSTR buffer = nullptr;
  DWORD bytes = 0;
  if (!session.query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSConnectState, &buffer, &bytes)) {
    return std::nullopt;
  }
  std::optional<bool> connected;
  if (buffer != nullptr && bytes >= sizeof(INT)) {
    INT state = 0;
    std::memcpy(&state, buffer, sizeof state);
    connected = state != WTSDisconnected;
  }
  if (buffer != nullptr) session.free(buffer);
  return connected;
}

}  // namespace

WindowsDesktopFacts ReadDesktopFacts() { return {StationVisible(), SessionConnected(), ThreadDesktopHasInput()}; }

}  // namespace tunzo::win32
