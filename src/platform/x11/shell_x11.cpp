#include "platform/x11/shell_x11.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "core/reports.h"
#include "platform/x11/error_box_fltk.h"
#include "platform/x11/form_window_x11.h"
#include "platform/x11/user_locale_text.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/x11_connection.h"

namespace tunzo {

ShellX11::ShellX11(Display* display) : display_(display) {}

void ShellX11::StartToolkit() {
  // Only runs that show a window pay for the toolkit's start-up (locale,
  // input method, fonts): an unattended run that succeeds never does.
  if (toolkit_started_) return;
  toolkit_started_ = true;
  fl_open_display(display_);
  ReportLostDisplays();
  Fl::background(240, 240, 240);  // the button-face grey of the designed window
  InstallWindowIcon();
}

std::unique_ptr<FormWindow> ShellX11::CreateMainWindow(const FormLayout& layout) {
  return std::make_unique<FormWindowX11>(display_, layout);
}

void ShellX11::RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) {
  StartToolkit();
  // The shell made every FormWindow it is given.
  static_cast<FormWindowX11&>(window).RunUntilClosed(title, on_click);
}

void ShellX11::ShowUnattendedErrorBox(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  StartToolkit();
  ShowErrorBox("Application Error", text, nullptr);
}

void ShellX11::ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) {
  StartToolkit();
  ShowErrorBox(title, text, static_cast<FormWindowX11&>(window).Widget());
}

std::string ShellX11::ProgramFileName() const {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "tunzo";
  return std::string(FileNameOf(std::string_view(path, static_cast<std::size_t>(length)), FileNameTextRules()));
}

TextRules ShellX11::FileNameTextRules() const { return UserLocaleTextRules(); }

std::uintptr_t ShellX11::ModuleOffset(const void* code_address) const {
  Dl_info info{};
  if (dladdr(code_address, &info) == 0 || info.dli_fbase == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace tunzo
