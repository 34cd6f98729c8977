// The desktop actions on an X display: the pointer through XTest (and
// XFixes, in the toolkit module), programs started with posix_spawnp, waits
// with the monotonic clock.
#pragma once

#include <X11/Xlib.h>

#include "platform.h"
#include "platform/x11/click_barrier_x11.h"

namespace tunzo {

// The process's current directory, any length; empty when it cannot be
// named (the folder was removed, say). The run's desktop and the checker
// both read it here.
std::string ReadCurrentDirectory();

class DesktopX11 : public Desktop {
 public:
  explicit DesktopX11(Display* display) : display_(display), barriers_(display) {}

  // Screen pixels of the default screen. X coordinates are 16-bit on the
  // wire, so the point is first brought onto the screen: far to the right
  // ends at the right edge instead of wrapping around. The pointer moves by
  // XTest motion on a display with one screen (under XWayland that is what
  // reaches the compositor), by a warp where a display has several. The move
  // is sent with the next click or flush.
  bool SetCursorPos(ScreenPoint point) override;
  bool LeftButtonDown() override;
  // A click is done, as far as the server goes, before the next wait, before
  // the next program starts, and before the connection closes (XCloseDisplay
  // waits for the server).
  bool LeftButtonUp() override;
  void ShowCursor(bool show) override;
  // A screen locker holding the display, or the login manager's lock of the
  // user's graphical session (see ClickBarrierFinderX11).
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override;
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override;
  // The default screen's size and the resolution its programs draw at; X
  // has no integrity levels, and file names' case counts.
  std::optional<ScreenFacts> Screen() const override;

  // Up to and including the last "/".
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  void SetCurrentDirectory(const std::string& folder) override;
  std::string CurrentDirectory() const override;
  // Splits the line into arguments (blanks, double quotes grouping) and
  // starts it without a shell, in a session of its own; a failure is
  // posix_spawnp's error number, in words.
  std::optional<StartFailure> StartProgram(const std::string& command_line) override;
  std::optional<std::int64_t> LastStartedProcessId() const override { return last_started_; }
  // To standard error, ended by a line feed.
  void WriteNotice(std::string_view line) override;
  // The whole delay, also when signals (a started program ending) interrupt
  // it, counted from the call: the round trip that confirms earlier clicks
  // is part of it, and the timer slack is at its least while it lasts.
  void Sleep(std::int32_t milliseconds) override;

  std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) override;

 private:
  // Waits until the server has handled the clicks sent so far.
  void ConfirmClicks();

  Display* display_;
  bool clicks_unconfirmed_ = false;
  ClickBarrierFinderX11 barriers_;
  std::optional<std::int64_t> last_started_;
};

}  // namespace tunzo
