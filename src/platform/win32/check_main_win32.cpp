// TunzoCheck.exe: the checker's command over the Win32 probe, a console
// program. Its command line is split by the program's own rules, as
// Tunzo.exe's is.
#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "check/check_arguments.h"
#include "check/check_command.h"
#include "core/command_line.h"
#include "platform/win32/check_probe_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/error_mode_win32.h"
#include "platform/win32/pointer_watch_win32.h"
#include "platform/win32/schedule_win32.h"
#include "platform/win32/script_store_win32.h"

namespace {

class RecordPlatformWin32 : public tunzo::RecordPlatform {
 public:
  tunzo::Desktop& LiveDesktop() override { return desktop_; }
  tunzo::ScriptStore& Store() override { return store_; }
  tunzo::LaunchShell Shell() const override { return tunzo::LaunchShell::kWindows; }
  std::unique_ptr<tunzo::PointerWatch> WatchClicks(std::string& why_not) override {
    return tunzo::win32::WatchPointerWin32(true, why_not, true);
  }
  std::string_view ScriptLineEnd() const override { return "\r\n"; }

 private:
  tunzo::win32::DesktopWin32 desktop_;
  tunzo::win32::ScriptStoreWin32 store_;
};

class CheckPlatformWin32 : public tunzo::CheckPlatform {
 public:
  CheckPlatformWin32() : probe_(::GetModuleHandleA(nullptr)) {}
  tunzo::CheckProbe& Probe() override { return probe_; }
  // A console answers GetConsoleMode; a file or a pipe does not.
  bool OutputIsTerminal() const override {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  std::unique_ptr<tunzo::PointerWatch> WatchPointer(bool clicks, std::string& why_not) override {
    return tunzo::win32::WatchPointerWin32(clicks, why_not);
  }
  tunzo::RecordPlatform* Recording(std::string&) override { return &recording_; }
  int Schedule(std::string_view program, const tunzo::CheckOptions& options) override {
    return tunzo::win32::ScheduleTask(*this, program, options);
  }

 private:
  tunzo::win32::CheckProbeWin32 probe_;
  RecordPlatformWin32 recording_;
};

}  // namespace

int main() {
  // Before the script, its folder or a launch folder is looked at.
  tunzo::win32::FailCriticalErrorsWithoutBoxes();
  const std::vector<std::string> arguments = tunzo::CheckArgumentsOfCommandLine(::GetCommandLineA());
  CheckPlatformWin32 platform;
  return tunzo::CheckMain(platform, "TunzoCheck", arguments);
}
