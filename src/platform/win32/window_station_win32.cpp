#include "platform/win32/window_station_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

bool WindowStationVisible() {
  // The process's own station: not to be closed.
  const HWINSTA station = ::GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (station == nullptr || !::GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, &needed)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace tunzo::win32
