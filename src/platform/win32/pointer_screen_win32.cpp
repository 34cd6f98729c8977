#include "platform/win32/pointer_screen_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

PointerScreen ReadPointerScreen() {
  return PointerScreen{::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN),
                       ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

}  // namespace tunzo::win32
