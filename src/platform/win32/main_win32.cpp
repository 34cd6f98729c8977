// The Windows program's entry: the command line as Windows gives it, split
// by the program's own rules (not the C runtime's), then the run modes.
#include "platform/win32/windows_api.h"

#include <exception>
#include <string>
#include <vector>

#include "app/run_modes.h"
#include "app/unattended_report.h"
#include "core/command_line.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/error_mode_win32.h"
#include "platform/win32/output_files_win32.h"
#include "platform/win32/pointer_screen_win32.h"
#include "platform/win32/screen_pictures_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/trace_file_win32.h"
#include "platform/win32/window_station_win32.h"
#include "trace/trace_setup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Before the script, its folder or a launch folder is looked at.
  tunzo::win32::FailCriticalErrorsWithoutBoxes();
  // Whether anyone could see a box is found out once, here.
  tunzo::win32::ShellWin32 shell(instance, tunzo::win32::WindowStationVisible());
  try {
    tunzo::win32::DesktopWin32 desktop;
    tunzo::win32::ScreenPicturesWin32 pictures;
    tunzo::win32::OutputFilesWin32 files;
    std::vector<std::string> arguments = tunzo::SplitCommandLine(::GetCommandLineA());
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
    const auto trace =
        tunzo::StartTrace(shell, desktop, tunzo::PathStyle::kWindows, files, &pictures, [] {
          return tunzo::RunFacts{TUNZO_VERSION, tunzo::win32::DesktopName(), tunzo::win32::ReadPointerScreen()};
        });
    if (trace) return tunzo::RunApplication(shell, desktop, arguments, &trace->observer());
    return tunzo::RunApplication(shell, desktop, arguments);
  } catch (const std::exception& error) {
    // Only start-up itself gets here (the main window could not be made):
    // the run modes report their own errors.
    tunzo::ReportUnattendedError(shell, error.what(), "", tunzo::ReportHeadline("", error.what()));
    return 1;
  }
}
