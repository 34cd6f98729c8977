#include "platform/win32/desktop_win32.h"

#include "platform/win32/windows_api.h"

#include "core/absolute_pointer.h"
#include "core/launch_folder.h"
#include "core/windows_desktop_state.h"
#include "platform/win32/desktop_facts_win32.h"
#include "platform/win32/pointer_screen_win32.h"
#include "platform/win32/script_file_win32.h"
#include "platform/win32/standard_error_win32.h"

namespace tunzo::win32 {

bool IsLeadByteOfSystemCodePage(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

bool DesktopWin32::SetCursorPos(ScreenPoint point) {
  if (!::SetCursorPos(point.x, point.y)) return false;
  pointer_point_ = point;
  return true;
}

bool DesktopWin32::LeftButtonDown() { return SendLeftButton(MOUSEEVENTF_LEFTDOWN); }

bool DesktopWin32::LeftButtonUp() { return SendLeftButton(MOUSEEVENTF_LEFTUP); }

bool DesktopWin32::SendLeftButton(DWORD button_flag) const {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = button_flag;
  if (pointer_point_) {
    // Absolute coordinates span the virtual screen (every monitor), read at
    // each click: a monitor may come or go during a run.
    const ScreenRect screen = ReadPointerScreen();
    input.mi.dx = NormalizedAbsoluteCoordinate(pointer_point_->x, screen.x, screen.width);
    input.mi.dy = NormalizedAbsoluteCoordinate(pointer_point_->y, screen.y, screen.height);
    input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  }
  return ::SendInput(1, &input, sizeof input) == 1;
}

std::optional<ClickBarrier> DesktopWin32::FindClickBarrier(std::optional<ScreenPoint>) {
  return DecideWindowsClickBarrier(ReadDesktopFacts());
}


void DesktopWin32::ShowCursor(bool show) { ::ShowCursor(show ? TRUE : FALSE); }

FolderRules DesktopWin32::LaunchFolderRules() const { return {"\\:", &IsLeadByteOfSystemCodePage}; }

void DesktopWin32::SetCurrentDirectory(const std::string& folder) { ::SetCurrentDirectoryA(folder.c_str()); }

std::string DesktopWin32::CurrentDirectory() const { return ReadCurrentDirectory(); }

std::string ReadCurrentDirectory() {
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
