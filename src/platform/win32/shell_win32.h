// The application object on Windows: the main window, the message loop,
// the two error boxes and what the program knows of its own file.
#pragma once

#include "platform/win32/windows_api.h"

#include "platform/platform.h"

namespace tunzo::win32 {

class ShellWin32 : public Shell {
 public:
  explicit ShellWin32(HINSTANCE instance) : instance_(instance) {}

  std::unique_ptr<FormWindow> CreateMainWindow(const FormLayout& layout) override;
  void RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) override;
  // Task-modal, without an owner, captioned "Application Error".
  void ShowUnattendedErrorBox(const std::string& text) override;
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
};

}  // namespace tunzo::win32
