// The application object on Windows: the main window, the message loop,
// the two error boxes and what the program knows of its own file.
#pragma once

#include "platform/win32/windows_api.h"

#include "platform.h"

namespace tunzo::win32 {

class ShellWin32 : public Shell {
 public:
  // desktop_visible: whether the process's window station is visible, as
  // found out at start.
  ShellWin32(HINSTANCE instance, bool desktop_visible) : instance_(instance), desktop_visible_(desktop_visible) {}

  std::unique_ptr<FormWindow> CreateMainWindow(const FormLayout& layout) override;
  void RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) override;
  // Task-modal, without an owner, captioned "Application Error".
  void ShowUnattendedErrorBox(const std::string& text) override;
  bool DesktopVisible() const override { return desktop_visible_; }
  // The Application log, source "Tunzo", an error event of ID 1.
  void LogUnattendedReport(const std::string& text) override;
  void WriteStandardError(std::string_view text) override;
  // Windows' own line end, as its text files and consoles expect.
  std::string_view PrintedLineEnd() const override { return "\r\n"; }
  std::optional<std::string> EnvironmentVariable(const char* name) const override;
  // Modal to the main window, captioned with the application's title.
  void ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) override;
  // From GetModuleFileNameA: "Tunzo.exe".
  std::string ProgramFileName() const override;
  // The ANSI code page's: its lead bytes, and CharLowerBuffA.
  TextRules FileNameTextRules() const override;
  // From the load address of the module holding code_address (this
  // executable: its runtime is linked in).
  std::uintptr_t ModuleOffset(const void* code_address) const override;

 private:
  HINSTANCE instance_;
  bool desktop_visible_;
};

}  // namespace tunzo::win32
