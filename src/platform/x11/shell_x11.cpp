#include "platform/x11/shell_x11.h"

#include <dlfcn.h>
#include <syslog.h>

#include <cstdlib>

#include "core/printable_text.h"
#include "core/reports.h"
#include "platform/x11/form_window_x11.h"
#include "platform/posix/program_path_posix.h"
#include "platform/posix/standard_error_posix.h"
#include "platform/x11/toolkit_loader.h"
#include "platform/posix/user_locale_text.h"
#include "platform/x11/x11_connection.h"

namespace tunzo {

ShellX11::ShellX11(Display* display) : display_(display) {}

Toolkit& ShellX11::StartToolkit() {
  // Only runs that show a window pay for loading the toolkit and its start-up
  // (locale, input method, fonts): an unattended run that succeeds never does.
  Toolkit& toolkit = LoadToolkit(display_);
  // The toolkit puts its own handler of a lost connection in place as it
  // starts: ours stands over it.
  ReportLostDisplays();
  return toolkit;
}

std::unique_ptr<FormWindow> ShellX11::CreateMainWindow(const FormLayout& layout) {
  return std::make_unique<FormWindowX11>(display_, layout);
}

void ShellX11::RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) {
  Toolkit& toolkit = StartToolkit();
  // The shell made every FormWindow it is given.
  static_cast<FormWindowX11&>(window).RunUntilClosed(toolkit, title, on_click);
}

void ShellX11::ShowUnattendedErrorBox(const std::string& text) {
  StartToolkit().ShowErrorBox("Application Error", text, nullptr);
}

void ShellX11::LogUnattendedReport(const std::string& text) {
  // The box's lines, escaped as the printed copy escapes them, joined by a
  // blank: a log's entry is one line.
  std::string entry;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    if (!entry.empty()) entry += ' ';
    entry += PrintableText(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
  }
  openlog("tunzo", LOG_PID, LOG_USER);
  syslog(LOG_ERR, "%s", entry.c_str());
  closelog();
}

void ShellX11::WriteStandardError(std::string_view text) { tunzo::WriteStandardError(text); }

std::optional<std::string> ShellX11::EnvironmentVariable(const char* name) const {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void ShellX11::ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) {
  StartToolkit().ShowErrorBox(title, text, static_cast<FormWindowX11&>(window).Shown());
}

std::string ShellX11::ProgramFileName() const {
  const std::string path = ProgramPath();
  if (path.empty()) return "tunzo";
  return std::string(FileNameOf(path, FileNameTextRules()));
}

TextRules ShellX11::FileNameTextRules() const { return UserLocaleTextRules(); }

std::uintptr_t ShellX11::ModuleOffset(const void* code_address) const {
  Dl_info info{};
  if (dladdr(code_address, &info) == 0 || info.dli_fbase == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace tunzo
