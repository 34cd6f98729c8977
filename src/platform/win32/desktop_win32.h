// The desktop actions on Windows: user32 pointer calls, kernel32 process
// and file calls, each made once with no checking of its result.
#pragma once

#include "platform.h"
#include "platform/win32/wait_win32.h"

namespace tunzo::win32 {

class DesktopWin32 : public Desktop {
 public:
  // Screen points are physical pixels: the program declares itself aware
  // of per-monitor resolution in its manifest.
  bool SetCursorPos(ScreenPoint point) override;
  bool LeftButtonDown() override;
  bool LeftButtonUp() override;
  void ShowCursor(bool show) override;
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override;
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override;
  // Up to the last "\" or ":", passing over the trail bytes of double-byte
  // characters of the system's code page.
  FolderRules LaunchFolderRules() const override;
  void SetCurrentDirectory(const std::string& folder) override;
  std::string CurrentDirectory() const override;
  // WinExec; a result below 32 is a failure, named in words.
  std::optional<StartFailure> StartProgram(const std::string& command_line) override;
  // To standard error where the process has one (a console, a redirection
  // by a batch file or a scheduler), ended by CR LF.
  void WriteNotice(std::string_view line) override;
  void Sleep(std::int32_t milliseconds) override;
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) override;

 private:
  PreciseWait wait_;
};

}  // namespace tunzo::win32
