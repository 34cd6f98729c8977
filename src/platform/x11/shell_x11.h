// The application object on X11. Windows and boxes come from the toolkit
// module, loaded over the program's own X connection when one is first shown.
#pragma once

#include <X11/Xlib.h>

#include "platform.h"
#include "platform/fltk/toolkit_module.h"

namespace tunzo {

class ShellX11 : public Shell {
 public:
  // Windows, boxes and the pointer actions all speak over this one
  // connection, in order; it is handed to the toolkit when a window is first
  // shown.
  explicit ShellX11(Display* display);

  std::unique_ptr<FormWindow> CreateMainWindow(const FormLayout& layout) override;
  void RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) override;
  void ShowUnattendedErrorBox(const std::string& text) override;
  // Whoever can reach the X display can see a box on it.
  bool DesktopVisible() const override { return true; }
  // A report nobody sees in a box goes to the system log (syslog, which the
  // journal keeps) as one entry of the box's lines; a scheduler's log (the
  // journal, cron's mail) has the printed copy from standard error as well.
  void LogUnattendedReport(const std::string& text) override;
  void WriteStandardError(std::string_view text) override;
  std::string_view PrintedLineEnd() const override { return "\n"; }
  std::optional<std::string> EnvironmentVariable(const char* name) const override;
  void ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) override;
  std::string ProgramFileName() const override;
  // The user's locale (UTF-8, typically).
  TextRules FileNameTextRules() const override;
  std::uintptr_t ModuleOffset(const void* code_address) const override;

 private:
  Toolkit& StartToolkit();

  Display* display_;
};

}  // namespace tunzo
