// Small pieces the Win32 test helpers share: finding windows of other
// processes, reading their text, writing result files.
#pragma once

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace helper {

inline std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text of a control of another program: GetWindowText does not ask
// other programs' controls, WM_GETTEXT does.
inline std::string ControlText(HWND control) {
  std::string text(static_cast<std::size_t>(::SendMessageA(control, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      ::SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

inline std::string ClassName(HWND window) {
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

struct WindowSearch {
  const std::function<bool(HWND)>* match;
  HWND found;
};

// A named callback: the system calls it with its own (stdcall) convention.
inline BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  if (!(*search->match)(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The first top-level window that satisfies match, polled every 20 ms until
// timeout_ms has passed; null when none turned up.
inline HWND WaitForTopLevelWindow(const std::function<bool(HWND)>& match, DWORD timeout_ms) {
  const DWORD start = ::GetTickCount();
  do {
    WindowSearch search{&match, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    ::Sleep(20);
  } while (::GetTickCount() - start < timeout_ms);
  return nullptr;
}

// Writes data to path byte for byte; false when it cannot.
inline bool WriteWholeFile(const char* path, const std::string& data) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written;
}

// Reads path whole into data; false when it cannot.
inline bool ReadWholeFile(const char* path, std::string& data) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, count);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

// Standard output without the C runtime's LF to CR LF translation, so that
// the test scripts read exactly what was printed.
inline void BinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

// Registers the class of a plain white top-level window with the arrow
// pointer, whose messages go to procedure; the class's name is name.
inline void RegisterPlainWindowClass(const char* name, WNDPROC procedure) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = ::GetModuleHandleA(nullptr);
  window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = name;
  ::RegisterClassA(&window_class);
}

// Shows window (activated or not), starts its timer 1 to fire after
// timeout_ms, writes "ready" to log and runs the message loop until the
// program posts its end; the end's code.
inline int ShowAndRun(HWND window, int show, DWORD timeout_ms, std::FILE* log) {
  ::ShowWindow(window, show);
  ::UpdateWindow(window);
  ::SetTimer(window, 1, timeout_ms, nullptr);
  std::fputs("ready\n", log);
  std::fflush(log);
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

inline DWORD ArgumentOr(int argc, char** argv, int index, DWORD fallback) {
  return argc > index ? static_cast<DWORD>(std::strtoul(argv[index], nullptr, 10)) : fallback;
}

}  // namespace helper
