// What the checker asks of Windows: the run's own file opening and launch
// folder rule, WinExec's program search, and the hidden main window's
// client origin, made the way Tunzo.exe makes it.
#pragma once

#include <optional>

#include "check/check_probe.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/windows_api.h"

namespace tunzo::win32 {

class CheckProbeWin32 : public CheckProbe {
 public:
  explicit CheckProbeWin32(HINSTANCE instance) : instance_(instance) {}

  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override;
  bool IsFolder(const std::string& path) const override;
  std::string Join(const std::string& folder, const std::string& name) const override;
  FolderRules LaunchFolderRules() const override;
  std::string CurrentDirectory() const override;
  // The folder made a full path against cwd, when it is a folder.
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const override;
  // The names WinExec tries, each with ".exe" added when it has no
  // extension, looked up where it looks: a name with a folder against cwd;
  // a bare name in this program's folder (Tunzo.exe's, when installed
  // together), cwd, the system folders, then PATH.
  ProgramReport FindProgram(const std::string& cwd, const std::string& command_line) const override;
  // Creates the main window hidden at its designed place, as a run does.
  OriginReport UnattendedOrigin() override;
  // The primary screen, in physical pixels.
  std::optional<ScreenRect> Screen() const override;
  // Read as Tunzo.exe's window check reads them.
  std::optional<WindowFacts> WindowAt(ScreenPoint point) override { return desktop_.TopLevelWindowAt(point); }
  std::optional<ScreenFacts> ScreenNow() const override { return desktop_.Screen(); }
  WindowRules WindowMatchRules() const override { return desktop_.WindowMatchRules(); }
  std::optional<std::string> GuardSetting() const override;
  // Tunzo.exe's own check of the desktop, which only reads.
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override {
    return desktop_.FindClickBarrier(click_point);
  }
  // "desktop WinSta0\Default": the window station and desktop of this process.
  std::string DisplayName() const override;

 private:
  HINSTANCE instance_;
  DesktopWin32 desktop_;  // for its rules and its desktop check only: it is never asked to act
  std::optional<OriginReport> origin_;
};

}  // namespace tunzo::win32
