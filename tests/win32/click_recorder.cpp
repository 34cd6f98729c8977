// Records where left-button presses and releases arrive, in screen pixels.
//
// Usage: click_recorder LOG [CLICKS=4] [TIMEOUT_MS=60000] [LEFT TOP WIDTH HEIGHT]
// Covers the whole desktop (or the given screen rectangle) with one topmost
// window, writes "ready" to LOG
// once it is shown, then "down X Y" and "up X Y" for every press and
// release, and ends after CLICKS releases (or the timeout, noted as
// "timeout"). LOG may be relative: it then lands in the current directory
// the recorder was started in, which shows the folder its starter chose.
#include <windowsx.h>

#include "helper_util.h"

namespace {

std::FILE* g_log = nullptr;
DWORD g_clicks_left = 4;

void Record(const char* what, HWND window, LPARAM lparam) {
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ::ClientToScreen(window, &point);
  std::fprintf(g_log, "%s %ld %ld\n", what, point.x, point.y);
  std::fflush(g_log);
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      Record("down", window, lparam);
      return 0;
    case WM_LBUTTONUP:
      Record("up", window, lparam);
      if (--g_clicks_left == 0) ::PostQuitMessage(0);
      return 0;
    case WM_TIMER:
      std::fputs("timeout\n", g_log);
      ::PostQuitMessage(1);
      return 0;
    default:
      return ::DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_log = std::fopen(argv[1], "wb");
  if (g_log == nullptr) return 2;
  g_clicks_left = helper::ArgumentOr(argc, argv, 2, 4);
  const DWORD timeout_ms = helper::ArgumentOr(argc, argv, 3, 60000);

  constexpr char kClassName[] = "TunzoTestClickRecorder";
  helper::RegisterPlainWindowClass(kClassName, RecorderProc);
  const bool given = argc > 7;
  const int left = given ? std::atoi(argv[4]) : ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = given ? std::atoi(argv[5]) : ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = given ? std::atoi(argv[6]) : ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = given ? std::atoi(argv[7]) : ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // WS_EX_NOACTIVATE: the recorder must not take the focus from the window
  // under test.
  const HWND window = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, "click recorder", WS_POPUP,
                                        left, top, width, height, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                                        nullptr);
  if (window == nullptr) return 2;
  const int status = helper::ShowAndRun(window, SW_SHOWNOACTIVATE, timeout_ms, g_log);
  std::fclose(g_log);
  return status;
}
