#include "platform/win32/shell_win32.h"

#include "core/reports.h"
#include "platform/win32/ansi_text_win32.h"
#include "platform/win32/event_log_win32.h"
#include "platform/win32/form_window_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/standard_error_win32.h"

namespace tunzo::win32 {
namespace {

// The shell only ever hands out windows of its own kind.
FormWindowWin32& AsWin32(FormWindow& window) { return dynamic_cast<FormWindowWin32&>(window); }

}  // namespace

std::unique_ptr<FormWindow> ShellWin32::CreateMainWindow(const FormLayout& layout) {
  return std::make_unique<FormWindowWin32>(instance_, layout);
}

void ShellWin32::RunEventLoop(FormWindow& window, const std::string& title, const ClickHandler& on_click) {
  AsWin32(window).RunEventLoop(title, on_click);
}

void ShellWin32::ShowUnattendedErrorBox(const std::string& text) {
  MessageBoxWithinWorkArea(nullptr, text, "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ShellWin32::LogUnattendedReport(const std::string& text) { ReportErrorEvent(text); }

void ShellWin32::WriteStandardError(std::string_view text) { win32::WriteStandardError(text); }

std::optional<std::string> ShellWin32::EnvironmentVariable(const char* name) const {
  // The first call tells the size (with the terminating byte); the value
  // may change between the calls, so it is asked again until it fits.
  std::string value;
  DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
  while (size != 0) {
    value.resize(size);
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), size);
    if (length < size) {
      value.resize(length);
      return value;
    }
    size = length;
  }
  if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return std::string();
}

void ShellWin32::ShowInteractiveErrorBox(FormWindow& window, const std::string& title, const std::string& text) {
  MessageBoxWithinWorkArea(AsWin32(window).Handle(), text, title.c_str(), MB_OK | MB_ICONERROR);
}

std::string ShellWin32::ProgramFileName() const {
  // The path may be longer than MAX_PATH; a full buffer means it was cut.
  std::string path(MAX_PATH, '\0');
  while (true) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::string(FileNameOf(path, FileNameTextRules()));
}

TextRules ShellWin32::FileNameTextRules() const { return {AnsiCharacterLength, AnsiLowerCase}; }

std::uintptr_t ShellWin32::ModuleOffset(const void* code_address) const {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(code_address), &module)) {
    module = ::GetModuleHandleA(nullptr);
  }
  return reinterpret_cast<std::uintptr_t>(code_address) - reinterpret_cast<std::uintptr_t>(module);
}

}  // namespace tunzo::win32
