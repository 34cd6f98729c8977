// TunzoCheck.exe: the checker's command over the Win32 probe, a console
// program. Its command line is split by the program's own rules, as
// Tunzo.exe's is.
#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "check/check_command.h"
#include "core/command_line.h"
#include "platform/win32/check_probe_win32.h"
#include "platform/win32/error_mode_win32.h"
#include "platform/win32/pointer_watch_win32.h"

namespace {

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

 private:
  tunzo::win32::CheckProbeWin32 probe_;
};

}  // namespace

int main() {
  // Before the script, its folder or a launch folder is looked at.
  tunzo::win32::FailCriticalErrorsWithoutBoxes();
  std::vector<std::string> arguments = tunzo::SplitCommandLine(::GetCommandLineA());
  if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
  CheckPlatformWin32 platform;
  return tunzo::CheckMain(platform, "TunzoCheck", arguments);
}
