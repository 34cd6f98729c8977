// What the checker asks of a POSIX system with (or without) an X display.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "check/check_probe.h"
#include "platform/x11/click_barrier_x11.h"

namespace tunzo {

class CheckProbeX11 : public CheckProbe {
 public:
  // display may be null: the origin is then the designed corner, assumed,
  // and the screen's size is unknown.
  explicit CheckProbeX11(Display* display) : display_(display), barriers_(display) {}

  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override;
  bool IsFolder(const std::string& path) const override;
  std::string Join(const std::string& folder, const std::string& name) const override;
  FolderRules LaunchFolderRules() const override;
  std::string CurrentDirectory() const override;
  // The folder resolved against cwd when it is a directory the process may
  // enter (search permission), with its real path.
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const override;
  ProgramReport FindProgram(const std::string& cwd, const std::string& command_line) const override;
  // Asks the window manager for the hidden window's frame, as a run does:
  // up to half a second for one that announces the request but never answers.
  OriginReport UnattendedOrigin() override;
  std::optional<ScreenRect> Screen() const override;
  std::optional<WindowFacts> WindowAt(ScreenPoint point) override;
  std::optional<ScreenFacts> ScreenNow() const override;
  std::optional<std::string> GuardSetting() const override;
  // The run's own question (see ClickBarrierFinderX11); without a display,
  // only the login manager's lock.
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override;
  // "DISPLAY=:0", as connected; DISPLAY's value when it could not be opened.
  std::string DisplayName() const override;

 private:
  Display* display_;
  ClickBarrierFinderX11 barriers_;
  std::optional<OriginReport> origin_;  // asked once
};

}  // namespace tunzo
