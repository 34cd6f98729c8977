// Looks at the program's main window from outside, through the window API.
//
// Usage: window_probe COMMAND [ARGS]
// The main window is the top-level window of class TForm1; the probe waits
// up to 20 s for it (and for it to be visible, where the command says so).
//   frame      (visible) the frame: outer=L,T,R,B client=W,H origin=X,Y,
//              caption=..., style flags, the system's button-face colour
//   controls   (visible) one line per control in tab order (the order of
//              the window's children): class|text|left,top,width,height|
//              tabstop|default|text limit
//   focus      (visible) the tab index of the control that has the focus,
//              or "none"
//   text N     (visible) the text of the control of tab index N
//   settext N FILE  (visible) sets the text of the control of tab index N
//              to FILE's content, as a paste would
//   state      the window's and its owner's state: main_visible=,
//              main_enabled=, main_zoomed=, main_caption=, foreground=<main,
//              or the foreground window's class>, owner=<caption>,
//              owner_iconic=, owner_taskbar=<1 when the owner is a window
//              Windows lists on the taskbar>
//   restore    restores the owner (the taskbar entry), as a click on the
//              entry does
//   close      (visible) asks the window to close (WM_CLOSE), as its close
//              box does
//   session    creates and destroys a hidden window, needing no main
//              window: the first window of a Wine session sets up its
//              desktop, which puts the pointer in the middle of the screen
//   cursor X Y puts the pointer on screen point (X, Y) through the system,
//              needing no window: Wine then knows where the pointer is,
//              which it does not after xdotool moved it, and puts it back
//              there rather than where it last saw it. Returns once the
//              system has kept it there for a while: a pointer event of an
//              earlier program that Wine's desktop hands on late would
//              otherwise put it back where that program left it
//   dpichanged (visible) what Windows does when the window is dragged onto
//              a monitor of 144 pixels per inch: the frame is rescaled,
//              which here grows the window by 20 x 30 pixels in place (so
//              the client area changes), then WM_DPICHANGED suggests a rect
//              of 1.5 times the size, 50 pixels down and to the right
// Exit code 0, 3 when no such window turned up, 4 for a bad control index,
// 5 when the window could not be made or the pointer not be moved.
#include <cstdlib>
#include <vector>

#include "helper_util.h"

namespace {

HWND FindMainWindow(bool visible) {
  return helper::WaitForTopLevelWindow(
      [&](HWND window) {
        return helper::ClassName(window) == "TForm1" && (!visible || ::IsWindowVisible(window));
      },
      20000);
}

std::vector<HWND> ControlsInTabOrder(HWND window) {
  std::vector<HWND> controls;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back(child);
  }
  return controls;
}

void PrintFrame(HWND window) {
  RECT outer;
  ::GetWindowRect(window, &outer);
  RECT client;
  ::GetClientRect(window, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  const LONG_PTR style = ::GetWindowLongPtrA(window, GWL_STYLE);
  std::printf("outer=%ld,%ld,%ld,%ld\n", outer.left, outer.top, outer.right, outer.bottom);
  std::printf("client=%ld,%ld\n", client.right, client.bottom);
  std::printf("origin=%ld,%ld\n", origin.x, origin.y);
  std::printf("caption=%s\n", helper::WindowText(window).c_str());
  std::printf("sysmenu=%d minimizebox=%d maximizebox=%d sizable=%d\n", (style & WS_SYSMENU) != 0,
              (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  std::printf("button_face=#%02X%02X%02X\n", GetRValue(face), GetGValue(face), GetBValue(face));
}

void PrintControls(HWND window) {
  for (const HWND control : ControlsInTabOrder(window)) {
    RECT place;
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    const LONG_PTR style = ::GetWindowLongPtrA(control, GWL_STYLE);
    const bool is_button = _stricmp(helper::ClassName(control).c_str(), "Button") == 0;
    const bool is_default = is_button && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const LRESULT limit = is_button ? 0 : ::SendMessageA(control, EM_GETLIMITTEXT, 0, 0);
    std::printf("%s|%s|%ld,%ld,%ld,%ld|tabstop=%d|default=%d|limit=%lld\n", helper::ClassName(control).c_str(),
                helper::ControlText(control).c_str(), place.left, place.top, place.right - place.left,
                place.bottom - place.top, (style & WS_TABSTOP) != 0, is_default, static_cast<long long>(limit));
  }
}

void PrintFocus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
  const std::vector<HWND> controls = ControlsInTabOrder(window);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == info.hwndFocus) {
      std::printf("%zu\n", i);
      return;
    }
  }
  std::printf("none\n");
}

void PrintState(HWND window) {
  const HWND owner = ::GetWindow(window, GW_OWNER);
  std::printf("main_visible=%d main_enabled=%d main_zoomed=%d\n", ::IsWindowVisible(window) != 0,
              ::IsWindowEnabled(window) != 0, ::IsZoomed(window) != 0);
  std::printf("main_caption=%s\n", helper::WindowText(window).c_str());
  const HWND foreground = ::GetForegroundWindow();
  std::printf("foreground=%s\n", foreground == window ? "main" : helper::ClassName(foreground).c_str());
  if (owner == nullptr) {
    std::printf("owner=none\n");
    return;
  }
  // Windows lists visible windows without an owner that are no tool windows.
  const bool listed = ::IsWindowVisible(owner) && ::GetWindow(owner, GW_OWNER) == nullptr &&
                      (::GetWindowLongPtrA(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
  std::printf("owner=%s\nowner_iconic=%d owner_taskbar=%d\n", helper::WindowText(owner).c_str(),
              ::IsIconic(owner) != 0, listed);
}

// Puts the pointer on point and waits until it has stood there for ten
// looks in a row, putting it back whenever it moved away; gives up after
// twenty seconds.
bool PlaceCursor(POINT point) {
  constexpr int kStillLooks = 10;
  constexpr DWORD kLookEveryMs = 30;
  constexpr DWORD kGiveUpMs = 20000;
  const DWORD started = ::GetTickCount();
  int still = 0;
  if (!::SetCursorPos(point.x, point.y)) return false;
  while (still < kStillLooks) {
    if (::GetTickCount() - started > kGiveUpMs) return false;
    ::Sleep(kLookEveryMs);
    POINT now{};
    if (::GetCursorPos(&now) && now.x == point.x && now.y == point.y) {
      ++still;
    } else {
      still = 0;
      if (!::SetCursorPos(point.x, point.y)) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  helper::BinaryStandardOutput();
  const std::string command = argv[1];
  if (command == "session") {
    const HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return window != nullptr && ::DestroyWindow(window) ? 0 : 5;
  }
  if (command == "cursor" && argc > 3) {
    return PlaceCursor({std::atoi(argv[2]), std::atoi(argv[3])}) ? 0 : 5;
  }
  const HWND window = FindMainWindow(command != "state" && command != "restore");
  if (window == nullptr) return 3;
  if (command == "frame") {
    PrintFrame(window);
  } else if (command == "controls") {
    PrintControls(window);
  } else if (command == "focus") {
    PrintFocus(window);
  } else if (command == "text" && argc > 2) {
    const std::vector<HWND> controls = ControlsInTabOrder(window);
    const std::size_t index = std::strtoul(argv[2], nullptr, 10);
    if (index >= controls.size()) return 4;
    std::fputs(helper::ControlText(controls[index]).c_str(), stdout);
  } else if (command == "settext" && argc > 3) {
    const std::vector<HWND> controls = ControlsInTabOrder(window);
    const std::size_t index = std::strtoul(argv[2], nullptr, 10);
    if (index >= controls.size()) return 4;
    std::string text;
    if (!helper::ReadWholeFile(argv[3], text)) return 2;
    ::SendMessageA(controls[index], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } else if (command == "state") {
    PrintState(window);
  } else if (command == "restore") {
    ::PostMessageA(::GetWindow(window, GW_OWNER), WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (command == "dpichanged") {
    RECT outer;
    ::GetWindowRect(window, &outer);
    const int width = outer.right - outer.left + 20;
    const int height = outer.bottom - outer.top + 30;
    ::SetWindowPos(window, nullptr, outer.left, outer.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT suggested{outer.left + 50, outer.top + 50, outer.left + 50 + width * 3 / 2, outer.top + 50 + height * 3 / 2};
    ::SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  } else if (command == "close") {
    ::PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
