// A window whose click opens a Win32 popup menu (class #32768), for the
// end-to-end cases of the window check.
//
// Usage: popup_menu LOG
// Shows a 400 x 300 window at screen (300, 200). A left button release in
// it opens a one-item menu at the pointer; picking the item writes
// "picked" to LOG and ends the program. Writes "ready" once shown and
// "menu" when the menu opens. Ends after 60 seconds in any case.
#include "helper_util.h"

namespace {

std::FILE* g_log = nullptr;
constexpr UINT kPick = 1;

void Log(const char* line) {
  std::fprintf(g_log, "%s\n", line);
  std::fflush(g_log);
}

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONUP: {
      POINT point{};
      ::GetCursorPos(&point);
      const HMENU menu = ::CreatePopupMenu();
      ::AppendMenuA(menu, MF_STRING, kPick, "Pick");
      Log("menu");
      // Modal until an item is picked or the menu is closed.
      const UINT picked = static_cast<UINT>(
          ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, point.x, point.y, 0, window, nullptr));
      ::DestroyMenu(menu);
      if (picked == kPick) {
        Log("picked");
        ::PostQuitMessage(0);
      }
      return 0;
    }
    case WM_TIMER:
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
  constexpr char kClassName[] = "TunzoTestMenuWindow";
  helper::RegisterPlainWindowClass(kClassName, MenuWindowProc);
  const HWND window = ::CreateWindowExA(WS_EX_TOPMOST, kClassName, "popup menu", WS_POPUP, 300, 200, 400, 300, nullptr,
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return 2;
  return helper::ShowAndRun(window, SW_SHOWNORMAL, 60000, g_log);
}
