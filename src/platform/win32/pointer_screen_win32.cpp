#include "platform/win32/pointer_screen_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

ScreenRect ReadPointerScreen() {
  return ScreenRect{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace tunzo::win32
