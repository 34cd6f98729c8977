// The desktop actions on Windows: user32 pointer and input calls, whose
// results say whether the system took the input, and kernel32 process and
// file calls.
#pragma once

#include <optional>

#include "platform.h"
#include "platform/win32/wait_win32.h"

namespace tunzo::win32 {

// The process's current directory, any length; empty when it cannot be
// named. The run's desktop and the checker both read it here.
std::string ReadCurrentDirectory();

// Whether byte leads a double-byte character of the system's ANSI code page.
bool IsLeadByteOfSystemCodePage(unsigned char byte);

// How a name is joined to a folder here: "\" written, "\" or "/" already
// ending the folder, the trail byte of a double-byte character none.
inline constexpr FolderRules kWindowsPathRules{"\\/", &IsLeadByteOfSystemCodePage};

class DesktopWin32 : public Desktop {
 public:
  // Screen points are physical pixels: the program declares itself aware
  // of per-monitor resolution in its manifest.
  // SetCursorPos; false when the system refused it (another desktop has
  // the input, say).
  bool SetCursorPos(ScreenPoint point) override;
  // One SendInput event each, false when it injected nothing. The event
  // carries the absolute move to the point the last SetCursorPos set, so
  // that no pointer position still on its way (Wine hands each event to
  // its server alone, so another program's move can come between two) can
  // move the click; before any SetCursorPos it acts where the pointer is.
  bool LeftButtonDown() override;
  bool LeftButtonUp() override;
  void ShowCursor(bool show) override;
  // A hidden window station, a disconnected session or another desktop
  // holding the input, read afresh on every call; click_point plays no part.
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override;
  // The window's class, title, process, program file and, where its
  // process token can be read, its integrity level.
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override;
  // The virtual screen (every monitor), the system's resolution and each
  // monitor's rectangle, in physical pixels.
  std::optional<ScreenFacts> Screen() const override;
  // Program files are named without regard to case; the run's own
  // integrity level from its token (none under Wine, which has none).
  WindowRules WindowMatchRules() const override;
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
  bool SendLeftButton(DWORD button_flag) const;

  PreciseWait wait_;
  std::optional<ScreenPoint> pointer_point_;  // where the last SetCursorPos put the pointer
};

}  // namespace tunzo::win32
