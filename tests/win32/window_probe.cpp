// Looks at the program's main window from outside, through the window API.
//
// Usage: window_probe COMMAND [ARGS] (the window is the visible top-level
// window of class TForm1; the probe waits up to 20 s for it)
//   frame    prints the frame: outer=L,T,R,B client=W,H origin=X,Y caption=...
//            style flags, and the system's button-face colour
//   close    asks the window to close (WM_CLOSE), as its close box does
// Exit code 0, or 3 when no such window turned up.
#include "helper_util.h"

namespace {

HWND FindMainWindow() {
  return helper::WaitForTopLevelWindow(
      [](HWND window) { return helper::ClassName(window) == "TForm1" && ::IsWindowVisible(window); }, 20000);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  helper::BinaryStandardOutput();
  const std::string command = argv[1];
  const HWND window = FindMainWindow();
  if (window == nullptr) return 3;
  if (command == "frame") {
    PrintFrame(window);
  } else if (command == "close") {
    ::PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
