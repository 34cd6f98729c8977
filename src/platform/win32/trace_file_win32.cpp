#include "platform/win32/trace_file_win32.h"

#include "platform/win32/windows_api.h"

namespace tunzo::win32 {
namespace {

std::string ObjectName(HANDLE object) {
  char name[256] = {};
  DWORD needed = 0;
  if (!::GetUserObjectInformationA(object, UOI_NAME, name, sizeof name - 1, &needed)) return {};
  return name;
}

}  // namespace

std::string DesktopName() {
  std::string name = ObjectName(::GetProcessWindowStation());
  name += '\\';
  name += ObjectName(::GetThreadDesktop(::GetCurrentThreadId()));
  return name;
}

}  // namespace tunzo::win32
