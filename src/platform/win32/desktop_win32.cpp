#include "platform/win32/desktop_win32.h"

#include "platform/win32/windows_api.h"

#include "core/launch_folder.h"
#include "platform/win32/script_file_win32.h"
#include "platform/win32/standard_error_win32.h"

namespace tunzo::win32 {
namespace {

bool IsLeadByteOfSystemCodePage(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

// The click acts where the pointer already is: no MOUSEEVENTF_MOVE, and no
// coordinates or extra data.
void SendLeftButton(DWORD button_flag) { ::mouse_event(MOUSEEVENTF_ABSOLUTE | button_flag, 0, 0, 0, 0); }

}  // namespace

bool DesktopWin32::SetCursorPos(ScreenPoint point) { return ::SetCursorPos(point.x, point.y) != FALSE; }

bool DesktopWin32::LeftButtonDown() {
  SendLeftButton(MOUSEEVENTF_LEFTDOWN);
  return true;
}

bool DesktopWin32::LeftButtonUp() {
  SendLeftButton(MOUSEEVENTF_LEFTUP);
  return true;
}

std::optional<ClickBarrier> DesktopWin32::FindClickBarrier(std::optional<ScreenPoint>) { return std::nullopt; }


void DesktopWin32::ShowCursor(bool show) { ::ShowCursor(show ? TRUE : FALSE); }

FolderRules DesktopWin32::LaunchFolderRules() const { return {"\\:", &IsLeadByteOfSystemCodePage}; }

void DesktopWin32::SetCurrentDirectory(const std::string& folder) { ::SetCurrentDirectoryA(folder.c_str()); }

std::string DesktopWin32::CurrentDirectory() const {
  // A buffer too small gets the size needed (with the terminating byte).
  std::string path;
  DWORD size = MAX_PATH;
  while (true) {
    path.resize(size);
    const DWORD length = ::GetCurrentDirectoryA(size, path.data());
    if (length == 0) return {};
    if (length < size) {
      path.resize(length);
      return path;
    }
    size = length;
  }
}

std::optional<StartFailure> DesktopWin32::StartProgram(const std::string& command_line) {
  const UINT result = ::WinExec(command_line.c_str(), SW_SHOWNORMAL);
  if (result > 31) return std::nullopt;
  return StartFailure{command_line, WinExecStartReason(result)};
}

void DesktopWin32::WriteNotice(std::string_view line) { WriteStandardError(std::string(line).append("\r\n")); }

void DesktopWin32::Sleep(std::int32_t milliseconds) { wait_.Wait(milliseconds); }

std::unique_ptr<ByteSource> DesktopWin32::OpenScriptFile(const std::string& name) {
  return win32::OpenScriptFile(name);
}

}  // namespace tunzo::win32
